#include "game/boot/UIDebug.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/input/InputState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/calyx/ui/ButtonEffects.h"
#include "game/core/Palette.h"
#include "game/menu/MainMenu.h"
#include "game/menu/UiBuild.h"
#include "game/profile/DataManager.h"
#include "game/ui/UiKit.h"

namespace duskmere {

bool UIDebug::IsOpen() const {
    engine::GameObject* c = m_oCanvas.Get();
    return c && c->ActiveSelf();
}

void UIDebug::Open() {
    if (engine::GameObject* c = m_oCanvas.Get()) c->SetActive(true);
}

void UIDebug::Hide() {
    if (engine::GameObject* c = m_oCanvas.Get()) c->SetActive(false);
}

void UIDebug::OnFirstFrame() {
    GetEngine().Scenes().DontDestroyOnLoad(GetGameObject());
    Hide();
}

void UIDebug::OnFrame() {
    const engine::InputState& in = GetEngine().Services().Get<engine::InputState>();
    if (!IsOpen() && in.TouchCount() > 2) Open();
    if (in.GetKeyDown(engine::Key::F1)) IsOpen() ? Hide() : Open();
}

void UIDebug::ResetProfile() { DataManager::Reset(); }

void UIDebug::OpenWorld(int iWorld) {
    DataManager::SetNextLevel(iWorld * 4 + 3);
    DataManager::Save();
}

void UIDebug::OpenAllWorlds() {
    DataManager::SetNextLevel(DataManager::Levels - 1);
    DataManager::Save();
}

void UIDebug::FillWiki() {
    DataManager::UnlockAllEnemies();
    DataManager::UnlockAllTowers();
}

void UIDebug::CompleteTutorials() { DataManager::UnlockAllTutorials(); }

UIDebug* BuildDebugPanel(engine::Engine& kEngine) {
    engine::GameObject* oHost = kEngine.CreateGameObject("UIDebug");
    auto* kPanel = oHost->AddComponent<UIDebug>();
    engine::Canvas* kCanvas = engine::Canvas::Create(kEngine, "UIDebugCanvas", 2000);
    kCanvas->GetTransform()->SetParent(oHost->GetTransform(), false);
    kPanel->m_oCanvas = kCanvas->GetGameObject();
    engine::RectTransform* panel = ui::Rect(kEngine, kCanvas, "Panel", {0.18f, 0.5f}, {560, 1000});
    ui::AddImage(panel, nullptr, engine::Color{0.05f, 0.04f, 0.1f, 0.92f})->SetPreserveAspect(false);
    ui::AddText(ui::Rect(kEngine, panel, "Title", {0.5f, 0.95f}, {520, 60}), "Debug", 44, palette::Gold);
    engine::Engine* pe = &kEngine;
    struct Entry {
        std::string label;
        std::function<void()> action;
    };
    std::vector<Entry> entries = {{"Reset profile", [] { UIDebug::ResetProfile(); }}};
    for (int w = 0; w < 6; ++w) entries.push_back({"Open world " + std::to_string(w + 1), [w] { UIDebug::OpenWorld(w); }});
    entries.push_back({"Open all worlds", [] { UIDebug::OpenAllWorlds(); }});
    entries.push_back({"Fill the wiki", [] { UIDebug::FillWiki(); }});
    entries.push_back({"Complete the tutorials", [] { UIDebug::CompleteTutorials(); }});
    entries.push_back({"Close (quit)", [pe] {
                           DataManager::Save();
                           if (IMenuHost* h = MenuHost(*pe)) h->Quit();
                       }});
    float y = 0.87f;
    for (const Entry& e : entries) {
        engine::RectTransform* rt = ui::Rect(kEngine, panel, e.label, {0.5f, y}, {480, 66});
        auto* img = ui::AddImage(rt, nullptr, palette::Violet);
        img->SetPreserveAspect(false);
        auto* b = rt->GetGameObject()->AddComponent<engine::Button>();
        uikit::StyleButton(kEngine, b, img, rt->GetGameObject()->AddComponent<calyx::ButtonEffects>());
        auto action = e.action;
        b->OnClick.Subscribe([action] { action(); });
        ui::AddText(ui::Fill(kEngine, rt, "Label"), e.label, 30, palette::Cream)->SetRaycastTarget(false);
        y -= 0.075f;
    }
    return kPanel;
}

}  // namespace duskmere
