#include "game/ui/UiKit.h"

#include "framework/calyx/animation/SpriteUVAnimation.h"
#include "framework/calyx/localization/LocalizationManager.h"
#include "game/content/ArtManifest.h"
#include "game/content/GameContent.h"

namespace duskmere::uikit {

std::string Text(std::string_view sKey, std::string_view sSheet) { return calyx::LocalizationManager::Localize(sKey, sSheet); }

std::string Fill(std::string sText, std::initializer_list<std::string_view> asArgs) {
    std::size_t i = 0;
    for (std::string_view arg : asArgs) {
        const std::string mark = "{" + std::to_string(i++) + "}";
        for (std::size_t at = sText.find(mark); at != std::string::npos; at = sText.find(mark, at + arg.size()))
            sText.replace(at, mark.size(), arg);
    }
    return sText;
}

engine::RectTransform* Rect(engine::Engine& e, engine::Component* kParent, const std::string& sName, engine::Vector2 vAnchor,
                            engine::Vector2 vSize, engine::Vector2 vPosition, engine::Vector2 vPivot) {
    engine::GameObject* go = e.CreateGameObject(sName, kParent ? kParent->GetTransform() : nullptr);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetShape(vAnchor, vAnchor, vPivot, vSize);
    rt->SetAnchoredPosition(vPosition);
    return rt;
}

engine::RectTransform* Stretch(engine::Engine& e, engine::Component* kParent, const std::string& sName, float fMargin) {
    engine::RectTransform* rt = Rect(e, kParent, sName, {0.5f, 0.5f}, {0, 0});
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({-2 * fMargin, -2 * fMargin});
    rt->SetAnchoredPosition({0, 0});
    return rt;
}

engine::Image* Picture(engine::Engine& e, engine::Component* kParent, const std::string& sName, std::string_view sArt,
                       engine::Vector2 vSize, engine::Vector2 vPosition, engine::Vector2 vAnchor) {
    engine::RectTransform* rt = Rect(e, kParent, sName, vAnchor, vSize, vPosition);
    auto* img = rt->GetGameObject()->AddComponent<engine::Image>();
    if (!sArt.empty()) img->SetSprite(ArtManifest::Of(e).Sprite(sArt));
    return img;
}

engine::Text* Label(engine::Engine& e, engine::Component* kParent, const std::string& sName, const std::string& sText,
                    float fFontSize, engine::Vector2 vSize, engine::Vector2 vPosition, engine::TextAnchor eAlign,
                    engine::Color cColor, engine::Vector2 vAnchor) {
    engine::RectTransform* rt = Rect(e, kParent, sName, vAnchor, vSize, vPosition);
    auto* t = rt->GetGameObject()->AddComponent<engine::Text>();
    t->SetFontSize(fFontSize);
    t->SetAlignment(eAlign);
    t->SetColor(cColor);
    t->SetWrap(true);
    // Labels never catch the pointer: the button or backdrop under them does.
    t->SetRaycastTarget(false);
    t->SetText(sText);
    return t;
}

engine::Text* LocalizedLabel(engine::Engine& e, engine::Component* kParent, const std::string& sName, const std::string& sKey,
                             calyx::SheetType eSheet, float fFontSize, engine::Vector2 vSize, engine::Vector2 vPosition,
                             engine::TextAnchor eAlign, engine::Color cColor) {
    engine::Text* t = Label(e, kParent, sName, sKey, fFontSize, vSize, vPosition, eAlign, cColor);
    engine::GameObject* go = t->GetGameObject();
    // Fields first, then the component's creation: build it inactive.
    const bool bWasActive = go->ActiveSelf();
    go->SetActive(false);
    auto* l = go->AddComponent<calyx::LocalizableLabel>();
    l->m_sLocalizationTag = sKey;
    l->m_eSheet = eSheet;
    l->m_oThisLabel = t;
    go->SetActive(bWasActive);
    return t;
}

void StyleButton(engine::Engine& e, engine::Button* kButton, engine::Graphic* kTarget, calyx::ButtonEffects* kEffects) {
    engine::ColorBlock colors;
    // Tints multiply the art, so the resting look sits a little below white.
    colors.normal = {0.86f, 0.86f, 0.92f, 1};
    colors.highlighted = {1, 1, 1, 1};           // hover: lit
    colors.pressed = {0.62f, 0.58f, 0.72f, 1};
    colors.selected = {1, 0.86f, 0.42f, 1};      // controller focus: gold
    colors.disabled = {0.45f, 0.45f, 0.5f, 0.55f};
    colors.fadeDuration = 0.08f;
    kButton->SetColors(colors);
    kButton->SetTargetGraphic(kTarget);
    if (!kEffects) return;
    kEffects->m_kButton = kButton;
    kEffects->m_vOverScale = {1.06f, 1.06f, 1};
    kEffects->m_kSFXInteraction = GameContent::Sounds(e, "UI/Click");
}

ButtonParts TextButton(engine::Engine& e, engine::Component* kParent, const std::string& sName, const std::string& sKey,
                       calyx::SheetType eSheet, engine::Vector2 vSize, engine::Vector2 vPosition, engine::Vector2 vAnchor) {
    ButtonParts parts;
    parts.kImage = Picture(e, kParent, sName, "ui/button", vSize, vPosition, vAnchor);
    engine::GameObject* go = parts.kImage->GetGameObject();
    parts.kButton = go->AddComponent<engine::Button>();
    parts.kEffects = go->AddComponent<calyx::ButtonEffects>();
    StyleButton(e, parts.kButton, parts.kImage, parts.kEffects);
    parts.kElement = go->AddComponent<calyx::UIBaseSelectable>();
    parts.kElement->SetButton(parts.kButton);
    if (!sKey.empty())
        parts.kCaption = LocalizedLabel(e, parts.kImage, sName + "Caption", sKey, eSheet, vSize.y * 0.42f,
                                        {vSize.x - 24, vSize.y - 8});
    return parts;
}

void AddFlare(engine::Engine& e, ButtonParts& kParts) {
    if (!kParts.kImage || !kParts.kEffects) return;
    engine::RectTransform* rt = Stretch(e, kParts.kImage, "Flare", 14);
    engine::GameObject* go = rt->GetGameObject();
    go->SetActive(false);
    auto* img = go->AddComponent<engine::Image>();
    img->SetSprite(ArtManifest::Of(e).Sprite("ui/flare"));
    img->SetRaycastTarget(false);
    auto* sweep = go->AddComponent<calyx::SpriteUVAnimation>();
    sweep->m_kTarget = img;
    sweep->m_vSpeed = {-2.5f, 0};
    sweep->m_vDelayBoundaries = {3, 6};
    kParts.kEffects->m_kFlare = sweep;
    go->SetActive(true);
    // The caption stays above the light.
    if (kParts.kCaption) kParts.kCaption->GetTransform()->SetAsLastSibling();
}

void LinkRow(const std::vector<engine::Button*>& akButtons) {
    for (std::size_t i = 0; i < akButtons.size(); ++i) {
        engine::Navigation nav = akButtons[i]->GetNavigation();
        nav.mode = engine::Navigation::Mode::Explicit;
        nav.selectOnLeft = i > 0 ? akButtons[i - 1] : nullptr;
        nav.selectOnRight = i + 1 < akButtons.size() ? akButtons[i + 1] : nullptr;
        akButtons[i]->SetNavigation(nav);
    }
}

}  // namespace duskmere::uikit
