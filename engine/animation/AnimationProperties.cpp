#include "engine/animation/AnimationProperties.h"

#include <deque>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

struct Entry {
    std::string name;
    AnimationProperties::Setter set;
    AnimationProperties::Getter get;
};

template <int Axis>
float& Component3(Vector3& v) {
    if constexpr (Axis == 0) return v.x;
    else if constexpr (Axis == 1) return v.y;
    else return v.z;
}

template <int Axis>
void AddPosition(std::deque<Entry>& table, const char* name) {
    table.push_back({name,
                     [](GameObject& o, float v) {
                         Transform* t = o.GetTransform();
                         Vector3 p = t->LocalPosition();
                         Component3<Axis>(p) = v;
                         t->SetLocalPosition(p);
                         return true;
                     },
                     [](const GameObject& o) -> std::optional<float> {
                         Vector3 p = o.GetTransform()->LocalPosition();
                         return Component3<Axis>(p);
                     }});
}

template <int Axis>
void AddScale(std::deque<Entry>& table, const char* name) {
    table.push_back({name,
                     [](GameObject& o, float v) {
                         Transform* t = o.GetTransform();
                         Vector3 s = t->LocalScale();
                         Component3<Axis>(s) = v;
                         t->SetLocalScale(s);
                         return true;
                     },
                     [](const GameObject& o) -> std::optional<float> {
                         Vector3 s = o.GetTransform()->LocalScale();
                         return Component3<Axis>(s);
                     }});
}

template <float Color::*Channel>
void AddSpriteColor(std::deque<Entry>& table, const char* name) {
    table.push_back({name,
                     [](GameObject& o, float v) {
                         auto* r = o.GetComponent<SpriteRenderer>();
                         if (!r) return false;
                         Color c = r->GetColor();
                         c.*Channel = v;
                         r->SetColor(c);
                         return true;
                     },
                     [](const GameObject& o) -> std::optional<float> {
                         auto* r = o.GetComponent<SpriteRenderer>();
                         if (!r) return std::nullopt;
                         return r->GetColor().*Channel;
                     }});
}

// A float member of a Vector2 property of a component, through its getter and setter.
template <class C, Vector2 (C::*Get)() const, void (C::*Put)(Vector2), float Vector2::*Axis>
void AddVector2(std::deque<Entry>& table, const char* name) {
    table.push_back({name,
                     [](GameObject& o, float v) {
                         C* c = o.GetComponent<C>();
                         if (!c) return false;
                         Vector2 value = (c->*Get)();
                         value.*Axis = v;
                         (c->*Put)(value);
                         return true;
                     },
                     [](const GameObject& o) -> std::optional<float> {
                         const C* c = o.GetComponent<C>();
                         if (!c) return std::nullopt;
                         return (c->*Get)().*Axis;
                     }});
}

template <float Color::*Channel>
void AddImageColor(std::deque<Entry>& table, const char* name) {
    table.push_back({name,
                     [](GameObject& o, float v) {
                         auto* image = o.GetComponent<Image>();
                         if (!image) return false;
                         Color c = image->GetColor();
                         c.*Channel = v;
                         image->SetColor(c);
                         return true;
                     },
                     [](const GameObject& o) -> std::optional<float> {
                         auto* image = o.GetComponent<Image>();
                         if (!image) return std::nullopt;
                         return image->GetColor().*Channel;
                     }});
}

std::deque<Entry> MakeEngineProperties() {
    std::deque<Entry> t;
    AddPosition<0>(t, "Transform.localPosition.x");
    AddPosition<1>(t, "Transform.localPosition.y");
    AddPosition<2>(t, "Transform.localPosition.z");
    t.push_back({"Transform.localEulerAngles.z",
                 [](GameObject& o, float v) {
                     // Only the turn in the plane is animated; x and y keep their values.
                     Transform* tr = o.GetTransform();
                     Vector3 e = tr->LocalEulerAngles();
                     tr->SetLocalRotation(Quaternion::Euler(e.x, e.y, v));
                     return true;
                 },
                 [](const GameObject& o) -> std::optional<float> { return o.GetTransform()->LocalEulerAngles().z; }});
    AddScale<0>(t, "Transform.localScale.x");
    AddScale<1>(t, "Transform.localScale.y");
    AddScale<2>(t, "Transform.localScale.z");
    AddSpriteColor<&Color::r>(t, "SpriteRenderer.color.r");
    AddSpriteColor<&Color::g>(t, "SpriteRenderer.color.g");
    AddSpriteColor<&Color::b>(t, "SpriteRenderer.color.b");
    AddSpriteColor<&Color::a>(t, "SpriteRenderer.color.a");
    AddVector2<RectTransform, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition, &Vector2::x>(
        t, "RectTransform.anchoredPosition.x");
    AddVector2<RectTransform, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition, &Vector2::y>(
        t, "RectTransform.anchoredPosition.y");
    AddVector2<RectTransform, &RectTransform::SizeDelta, &RectTransform::SetSizeDelta, &Vector2::x>(
        t, "RectTransform.sizeDelta.x");
    AddVector2<RectTransform, &RectTransform::SizeDelta, &RectTransform::SetSizeDelta, &Vector2::y>(
        t, "RectTransform.sizeDelta.y");
    AddImageColor<&Color::r>(t, "Image.color.r");
    AddImageColor<&Color::g>(t, "Image.color.g");
    AddImageColor<&Color::b>(t, "Image.color.b");
    AddImageColor<&Color::a>(t, "Image.color.a");
    t.push_back({"Image.fillAmount",
                 [](GameObject& o, float v) {
                     auto* image = o.GetComponent<Image>();
                     if (image) image->SetFillAmount(v);
                     return image != nullptr;
                 },
                 [](const GameObject& o) -> std::optional<float> {
                     auto* image = o.GetComponent<Image>();
                     if (!image) return std::nullopt;
                     return image->FillAmount();
                 }});
    t.push_back({"CanvasGroup.alpha",
                 [](GameObject& o, float v) {
                     auto* group = o.GetComponent<CanvasGroup>();
                     if (group) group->SetAlpha(v);
                     return group != nullptr;
                 },
                 [](const GameObject& o) -> std::optional<float> {
                     auto* group = o.GetComponent<CanvasGroup>();
                     if (!group) return std::nullopt;
                     return group->Alpha();
                 }});
    return t;
}

std::deque<Entry>& Table() {
    static std::deque<Entry> table = MakeEngineProperties();
    return table;
}

const Entry* At(AnimationPropertyId id) {
    auto& t = Table();
    if (id < 0 || static_cast<std::size_t>(id) >= t.size()) return nullptr;
    return &t[static_cast<std::size_t>(id)];
}

}  // namespace

AnimationPropertyId AnimationProperties::Register(std::string_view name, Setter setter, Getter getter) {
    if (name.empty() || !setter) {
        Log::Error("AnimationProperties - Register(). A property needs a name and a setter");
        return kNoAnimationProperty;
    }
    if (AnimationPropertyId existing = Find(name); existing != kNoAnimationProperty) return existing;
    auto& t = Table();
    t.push_back({std::string(name), std::move(setter), std::move(getter)});
    return static_cast<AnimationPropertyId>(t.size() - 1);
}

AnimationPropertyId AnimationProperties::Find(std::string_view name) {
    const auto& t = Table();
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i].name == name) return static_cast<AnimationPropertyId>(i);
    return kNoAnimationProperty;
}

std::string_view AnimationProperties::Name(AnimationPropertyId id) {
    const Entry* e = At(id);
    return e ? std::string_view(e->name) : std::string_view{};
}

bool AnimationProperties::IsValid(AnimationPropertyId id) { return At(id) != nullptr; }

int AnimationProperties::Count() { return static_cast<int>(Table().size()); }

bool AnimationProperties::Set(AnimationPropertyId id, GameObject& object, float value) {
    const Entry* e = At(id);
    return e && e->set(object, value);
}

std::optional<float> AnimationProperties::Get(AnimationPropertyId id, const GameObject& object) {
    const Entry* e = At(id);
    if (!e || !e->get) return std::nullopt;
    return e->get(object);
}

}  // namespace engine
