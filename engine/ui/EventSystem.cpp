#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

// Per-frame buffers are borrowed from the system and handed back, so the steady state
// does not allocate; a nested call (from a handler) finds the member empty and makes its own.
template <class T>
std::vector<T> TakeScratch(std::vector<T>& scratch) {
    std::vector<T> v = std::move(scratch);
    scratch = {};
    return v;
}
template <class T>
void GiveBackScratch(std::vector<T>& scratch, std::vector<T>& used) {
    used.clear();
    if (used.capacity() > scratch.capacity()) scratch = std::move(used);
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : m_engine(engine) { m_engine.AddTicker(this, kTickOrder); }

EventSystem::~EventSystem() {
    m_engine.RemoveTicker(this);
    MarkDestroyed();
}

EventSystem& EventSystem::Of(Engine& engine) { return engine.Services().Get<EventSystem>(); }

EventSystem* EventSystem::Find(Engine& engine) { return engine.Services().Find<EventSystem>(); }

// ---- selection ------------------------------------------------------------------------------

void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (m_selecting) {
        Log::Error("EventSystem - SetSelectedGameObject(). Attempting to select {} while already selecting an object.",
                   object ? object->Name() : std::string("nothing"));
        return;
    }
    if (object == m_selected.Get()) return;
    m_selecting = true;
    BaseEventData data;
    data.eventSystem = this;
    ExecuteEvents::Execute<IDeselectHandler>(m_selected.Get(), data, &IDeselectHandler::OnDeselect);
    m_selected = object;
    ExecuteEvents::Execute<ISelectHandler>(object, data, &ISelectHandler::OnSelect);
    m_selecting = false;
}

bool EventSystem::Move(MoveDirection direction) {
    if (!m_sendNavigation || direction == MoveDirection::None) return false;
    AxisEventData data;
    data.eventSystem = this;
    data.moveDir = direction;
    ExecuteEvents::Execute<IMoveHandler>(m_selected.Get(), data, &IMoveHandler::OnMove);
    return data.used;
}

bool EventSystem::Submit() {
    if (!m_sendNavigation) return false;
    return SendSubmit(m_selected.Get());
}

bool EventSystem::Cancel() {
    if (!m_sendNavigation) return false;
    BaseEventData data;
    data.eventSystem = this;
    return ExecuteEvents::Execute<ICancelHandler>(m_selected.Get(), data, &ICancelHandler::OnCancel);
}

bool EventSystem::SendPointerClick(GameObject* target) {
    if (!target) return false;
    PointerEventData data;
    data.eventSystem = this;
    data.button = MouseButton::Left;
    data.pointerPress = target;
    data.rawPointerPress = target;
    data.eligibleForClick = true;
    data.clickCount = 1;
    data.clickTime = m_engine.Time().RealTimeSinceStartup();
    return ExecuteEvents::Execute<IPointerClickHandler>(target, data, &IPointerClickHandler::OnPointerClick);
}

bool EventSystem::SendSubmit(GameObject* target) {
    BaseEventData data;
    data.eventSystem = this;
    return ExecuteEvents::Execute<ISubmitHandler>(target, data, &ISubmitHandler::OnSubmit);
}

bool EventSystem::SendSelect(GameObject* target) {
    BaseEventData data;
    data.eventSystem = this;
    return ExecuteEvents::Execute<ISelectHandler>(target, data, &ISelectHandler::OnSelect);
}

// ---- ray casts -------------------------------------------------------------------------------

void EventSystem::RaycastAll(Vector2 screen, std::vector<RaycastResult>& out) const {
    out.clear();
    CanvasRegistry* registry = CanvasRegistry::Find(m_engine);
    if (!registry) return;
    std::vector<Graphic*> graphics = TakeScratch(m_graphicsScratch);
    registry->CollectGraphics(graphics);
    for (int i = static_cast<int>(graphics.size()) - 1; i >= 0; --i) {
        Graphic* g = graphics[static_cast<std::size_t>(i)];
        if (!g->RaycastTarget() || !g->IsActiveAndEnabled()) continue;
        const GameObject& go = *g->GetGameObject();
        if (!CanvasGroup::GroupsBlockRaycasts(go)) continue;
        Rect clip;
        if (RectMask::ClipRectFor(go, clip) && !clip.Contains(screen)) continue;
        if (!g->HitTest(screen)) continue;
        RaycastResult r;
        r.gameObject = g->GetGameObject();
        r.graphic = g;
        r.screenPosition = screen;
        Canvas* canvas = g->RootCanvas();
        r.sortOrder = canvas ? canvas->SortOrder() : 0;
        r.depth = i;
        out.push_back(std::move(r));
    }
    GiveBackScratch(m_graphicsScratch, graphics);
}

GameObject* EventSystem::RaycastTop(Vector2 screen) const {
    std::vector<RaycastResult> hits;
    RaycastAll(screen, hits);
    return hits.empty() ? nullptr : hits.front().gameObject.Get();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* d = GetPointerData(pointerId);
    return d && d->pointerCurrentRaycast.gameObject.Get() != nullptr;
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    for (const Pointer& p : m_pointers)
        if (p.data.pointerId == pointerId) return &p.data;
    return nullptr;
}

// ---- pointers --------------------------------------------------------------------------------

EventSystem::Pointer& EventSystem::PointerFor(int id) {
    for (Pointer& p : m_pointers)
        if (p.data.pointerId == id) return p;
    Pointer p;
    p.data.pointerId = id;
    p.data.eventSystem = this;
    m_pointers.push_back(std::move(p));
    return m_pointers.back();
}

void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* newEnter) {
    GameObject* old = data.pointerEnter.Get();
    if (old == newEnter) return;
    auto parentOf = [](GameObject* go) -> GameObject* {
        Transform* p = go->GetTransform()->Parent();
        return p ? p->GetGameObject() : nullptr;
    };
    // Objects both under the old and the new hover keep it: only the branches change.
    GameObject* common = nullptr;
    if (old && newEnter)
        for (GameObject* a = old; a && !common; a = parentOf(a))
            if (newEnter->GetTransform()->IsChildOf(*a->GetTransform())) common = a;
    std::vector<Ref<GameObject>> exits, enters;
    for (GameObject* a = old; a && a != common; a = parentOf(a)) exits.emplace_back(a);
    for (GameObject* a = newEnter; a && a != common; a = parentOf(a)) enters.emplace_back(a);
    data.pointerEnter = newEnter;
    for (const Ref<GameObject>& r : exits)
        ExecuteEvents::Execute<IPointerExitHandler>(r.Get(), data, &IPointerExitHandler::OnPointerExit);
    for (const Ref<GameObject>& r : enters)
        ExecuteEvents::Execute<IPointerEnterHandler>(r.Get(), data, &IPointerEnterHandler::OnPointerEnter);
}

void EventSystem::PressPointer(PointerEventData& data) {
    GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
    data.eligibleForClick = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    // A press elsewhere than on the selection drops it (a selectable pressed takes it back).
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(over) != m_selected.Get()) SetSelectedGameObject(nullptr);
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, data, &IPointerDownHandler::OnPointerDown);
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    double now = m_engine.Time().RealTimeSinceStartup();
    if (pressed && pressed == data.pointerPress.Raw() && now - data.clickTime < kDoubleClickTime)
        ++data.clickCount;
    else
        data.clickCount = 1;
    data.clickTime = now;
    data.pointerPress = pressed;
    data.rawPointerPress = over;
}

void EventSystem::ReleasePointer(PointerEventData& data) {
    GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
    GameObject* pressed = data.pointerPress.Get();
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, data, &IPointerUpHandler::OnPointerUp);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    if (pressed && pressed == clickHandler && data.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(pressed, data, &IPointerClickHandler::OnPointerClick);
    data.eligibleForClick = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
}

void EventSystem::ProcessPointer(Pointer& p, Vector2 position, bool down, bool up, bool release) {
    PointerEventData& data = p.data;
    data.delta = p.fresh ? Vector2{} : position - data.position;
    p.fresh = false;
    data.position = position;
    data.button = MouseButton::Left;
    std::vector<RaycastResult> hits = TakeScratch(m_hitsScratch);
    RaycastAll(position, hits);
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    data.pointerCurrentRaycast.screenPosition = position;
    GameObject* over = data.pointerCurrentRaycast.gameObject.Get();

    HandleEnterExit(data, over);
    if (down) {
        p.pressed = true;
        PressPointer(data);
        if (!over) OnWorldPointerDown.Raise(data);
    }
    if (up) {
        p.pressed = false;
        // Handlers of the press may have moved things: test the release where it lands now.
        if (down) {
            RaycastAll(position, hits);
            data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
            data.pointerCurrentRaycast.screenPosition = position;
            over = data.pointerCurrentRaycast.gameObject.Get();
        }
        ReleasePointer(data);
        if (!over) OnWorldPointerUp.Raise(data);
    }
    // A finger that lifts leaves whatever it was over.
    if (release) HandleEnterExit(data, nullptr);
    GiveBackScratch(m_hitsScratch, hits);
}

void EventSystem::ProcessPointers() {
    InputState* input = m_engine.Services().Find<InputState>();
    // Fingers that lifted at the last step were kept for queries until now.
    std::erase_if(m_pointers, [](const Pointer& p) { return p.ended; });
    for (Pointer& p : m_pointers) p.seen = false;
    if (!input) return;

    // The mouse counts once it has moved or pressed, so a touch-only device never hovers
    // the lower-left corner.
    Vector2 mouse = input->MousePosition();
    bool down = input->GetMouseButtonDown(MouseButton::Left);
    bool up = input->GetMouseButtonUp(MouseButton::Left);
    if (mouse != m_lastMouse || down || up || input->GetMouseButton(MouseButton::Left)) m_mouseSeen = true;
    m_lastMouse = mouse;
    if (m_mouseSeen) {
        Pointer& p = PointerFor(PointerEventData::kMouseId);
        p.seen = true;
        ProcessPointer(p, mouse, down, up && (p.pressed || down), false);
    }

    for (const Touch& t : input->Touches()) {
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        Pointer& p = PointerFor(t.fingerId);
        // A finger first seen already down (or down and up within one frame) presses now.
        bool press = !p.pressed && (t.phase == TouchPhase::Began || p.fresh);
        p.seen = true;
        ProcessPointer(p, t.position, press, ended && (p.pressed || press), ended);
        p.ended = ended;
    }
    // Fingers gone without an end: release them.
    for (Pointer& p : m_pointers) {
        if (p.seen || p.data.pointerId == PointerEventData::kMouseId) continue;
        if (p.pressed) {
            p.pressed = false;
            ReleasePointer(p.data);
        }
        HandleEnterExit(p.data, nullptr);
        p.ended = true;
    }
}

void EventSystem::ProcessKeyboard() {
    if (!m_keyboardNavigation) return;
    InputState* input = m_engine.Services().Find<InputState>();
    if (!input) return;
    if (input->GetKeyDown(Key::Left)) Move(MoveDirection::Left);
    if (input->GetKeyDown(Key::Right)) Move(MoveDirection::Right);
    if (input->GetKeyDown(Key::Up)) Move(MoveDirection::Up);
    if (input->GetKeyDown(Key::Down)) Move(MoveDirection::Down);
    if (input->GetKeyDown(Key::Enter)) Submit();
    if (input->GetKeyDown(Key::Escape)) Cancel();
}

// ---- the frame step ----------------------------------------------------------------------------

void EventSystem::AddFade(Graphic& graphic) { m_fades.emplace_back(&graphic); }

void EventSystem::StepFades(float scaled, float unscaled) {
    if (m_fades.empty()) return;
    // A copy, as a fade may start another; its buffer is kept (a hover fades for frames).
    std::vector<Ref<Graphic>> fades = TakeScratch(m_fadesScratch);
    fades.assign(m_fades.begin(), m_fades.end());
    for (const Ref<Graphic>& r : fades)
        if (Graphic* g = r.Get()) g->StepFade(scaled, unscaled);
    GiveBackScratch(m_fadesScratch, fades);
    std::erase_if(m_fades, [](const Ref<Graphic>& r) { return !r.Get() || !r->IsCrossFading(); });
}

void EventSystem::RegisterSelectable(Selectable& s) {
    if (std::find(m_selectables.begin(), m_selectables.end(), &s) == m_selectables.end()) m_selectables.push_back(&s);
}

void EventSystem::UnregisterSelectable(Selectable& s) { std::erase(m_selectables, &s); }

void EventSystem::Tick(const Time& time) {
    StepFades(time.DeltaTime(), time.UnscaledDeltaTime());
    for (Selectable* s : m_selectables) s->StepHold(time.UnscaledDeltaTime());
    Process();
}

void EventSystem::Process() {
    if (CanvasRegistry* r = CanvasRegistry::Find(m_engine)) r->UpdateLayout();
    if (m_pointerInput) ProcessPointers();
    ProcessKeyboard();
    // By index: a refresh only tints its graphic; one that leaves the list on the way is
    // erased from it at once, so every entry reached is live. Whether any canvas group was
    // ever made is asked once, and again only after a transition ran.
    auto groupsPossible = [this] {
        const CanvasRegistry* registry = CanvasRegistry::Find(m_engine);
        return registry && registry->HadCanvasGroup();
    };
    bool groups = groupsPossible();
    for (std::size_t i = 0; i < m_selectables.size(); ++i)
        if (Selectable* sel = m_selectables[i]; sel && sel->RefreshInFrame(groups)) groups = groupsPossible();
}

}  // namespace engine
