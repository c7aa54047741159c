/*
 * Builds interface objects in two steps. Rect and Fill create a GameObject under the given parent
 * and return its RectTransform; AddImage and AddText then attach a graphic to that same object, so
 * the calls can be nested.
 */
#include "game/menu/UiBuild.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace duskmere::ui {

// With no parent component the object is created without a parent transform. Both anchors are the
// same point, so vSize is the whole size and vPosition runs from that point to the rectangle's
// centre.
engine::RectTransform* Rect(engine::Engine& kEngine, engine::Component* kParent, std::string sName,
                            engine::Vector2 vAnchor, engine::Vector2 vSize, engine::Vector2 vPosition) {
    engine::GameObject* o = kEngine.CreateGameObject(std::move(sName), kParent ? kParent->GetTransform() : nullptr);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->SetAnchors(vAnchor, vAnchor);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(vSize);
    rt->SetAnchoredPosition(vPosition);
    return rt;
}

engine::RectTransform* Fill(engine::Engine& kEngine, engine::Component* kParent, std::string sName) {
    engine::GameObject* o = kEngine.CreateGameObject(std::move(sName), kParent ? kParent->GetTransform() : nullptr);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetPivot({0.5f, 0.5f});
    // The anchors span the parent, so the size delta is only the difference from its size: zero
    // fits it exactly.
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    return rt;
}

engine::Image* AddImage(engine::RectTransform* rt, engine::SpritePtr kSprite, engine::Color cColor) {
    auto* img = rt->GetGameObject()->AddComponent<engine::Image>();
    img->SetSprite(std::move(kSprite));
    img->SetColor(cColor);
    // A caller whose image must stretch has to turn this off afterwards.
    img->SetPreserveAspect(true);
    return img;
}

engine::Text* AddText(engine::RectTransform* rt, std::string sText, float fSize, engine::Color cColor,
                      engine::TextAnchor eAlign) {
    auto* t = rt->GetGameObject()->AddComponent<engine::Text>();
    t->SetText(std::move(sText));
    t->SetFontSize(fSize);
    t->SetColor(cColor);
    t->SetAlignment(eAlign);
    return t;
}

}  // namespace duskmere::ui
