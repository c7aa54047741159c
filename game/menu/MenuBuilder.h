#pragma once
// Helpers for the menu screens built in code: state panels with titles, labelled buttons
// whose texts follow the language, navigation links for keyboards and controllers.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/calyx/input/InputConsts.h"
#include "framework/calyx/localization/LocalizationManager.h"
#include "game/core/Palette.h"
#include "game/content/ArtManifest.h"
#include "game/menu/MainMenu.h"
#include "game/menu/UiBuild.h"
#include "game/ui/UiKit.h"
#include "framework/calyx/ui/ButtonEffects.h"

namespace duskmere::menu {

inline std::string L(std::string_view key) { return calyx::LocalizationManager::Localize(key, "UI"); }

struct Builder {
    engine::Engine& e;
    const ArtManifest& art;
    engine::Canvas* canvas;

    // A full-screen state panel with a title.
    template <class T>
    T* State(const std::string& name, std::string_view titleKey) {
        engine::RectTransform* root = ui::Fill(e, canvas, name);
        T* s = root->GetGameObject()->AddComponent<T>();
        s->SetRoot(root->GetGameObject());
        // Menus navigate with the interface's maps; the level wheel asks for its own.
        s->m_iControllerMapCategory = calyx::InputConsts::Category::UI;
        if (!titleKey.empty()) {
            auto* t = ui::AddText(ui::Rect(e, root, "Title", {0.5f, 0.9f}, {1400, 120}), L(titleKey), 76, palette::Lantern);
            std::string key(titleKey);
            auto prev = s->m_fnRefresh;
            s->m_fnRefresh = [t, key, prev] {
                t->SetText(L(key));
                if (prev) prev();
            };
        }
        return s;
    }

    // A button with a label; its text key is looked up again each time the state shows.
    calyx::UIBaseSelectable* Button(calyx::UIBaseState* state, engine::Component* parent, engine::Vector2 anchor,
                                    engine::Vector2 size, std::function<std::string()> label, std::function<void()> click,
                                    float fontSize = 46) {
        engine::RectTransform* rt = ui::Rect(e, parent, "Button", anchor, size);
        auto* img = ui::AddImage(rt, art.Sprite("ui/button"));
        img->SetPreserveAspect(false);
        auto* b = rt->GetGameObject()->AddComponent<engine::Button>();
        uikit::StyleButton(e, b, img, rt->GetGameObject()->AddComponent<calyx::ButtonEffects>());
        auto* text = ui::AddText(ui::Fill(e, rt, "Label"), label(), fontSize, palette::Cream);
        text->SetRaycastTarget(false);
        b->OnClick.Subscribe([click, text, label] {
            click();
            text->SetText(label());
        });
        auto* sel = rt->GetGameObject()->AddComponent<calyx::UIBaseSelectable>();
        sel->SetButton(b);
        state->AddSelectableElement(sel);
        auto prev = static_cast<BaseMainMenuState*>(state)->m_fnRefresh;
        static_cast<BaseMainMenuState*>(state)->m_fnRefresh = [text, label, prev] {
            if (prev) prev();
            text->SetText(label());
        };
        return sel;
    }
};

// Up and down between the buttons of a column (and wrap), left/right to the neighbours given.
inline void LinkColumn(const std::vector<calyx::UIBaseSelectable*>& buttons) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        engine::Navigation n = buttons[i]->Button()->GetNavigation();
        n.mode = engine::Navigation::Mode::Explicit;
        n.selectOnUp = buttons[(i + buttons.size() - 1) % buttons.size()]->Button();
        n.selectOnDown = buttons[(i + 1) % buttons.size()]->Button();
        buttons[i]->Button()->SetNavigation(n);
    }
}

inline void LinkRow(const std::vector<calyx::UIBaseSelectable*>& buttons) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        engine::Navigation n = buttons[i]->Button()->GetNavigation();
        n.mode = engine::Navigation::Mode::Explicit;
        if (i > 0) n.selectOnLeft = buttons[i - 1]->Button();
        if (i + 1 < buttons.size()) n.selectOnRight = buttons[i + 1]->Button();
        buttons[i]->Button()->SetNavigation(n);
    }
}

inline std::string OnOff(bool b) { return L(b ? "UI_ON" : "UI_OFF"); }

}  // namespace duskmere::menu
