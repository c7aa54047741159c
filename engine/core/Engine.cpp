/*
 * Creates, activates, steps and destroys the objects of one game. A change of activation is
 * settled in SyncComponentNow, which compares what a component should be with what it was last
 * told and calls the hooks for the difference. While a build is open the changed object is only
 * noted, and the outermost EndBuild walks the noted ones. Destroyed objects and components move to
 * dead lists, which are freed once no hook, build or frame is running. Step runs the frame over
 * lists whose leavers are blanked in place and squeezed out at its end.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::size_t kFirstChildRoom = 8;

// Gives a built object its name: "ui/Button" yields "Button", a path without a slash is returned
// whole, and one that ends in a slash yields an empty name.
std::string LastSegment(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Depth first, each parent ahead of its children: for A with children B and C, and D under B, the
// order is A, B, D, C. DestroyObjectNow takes its hook order from this.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    Transform* t = root.GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) CollectSubtree(*t->GetChild(i)->GetGameObject(), out);
}

}  // namespace

// Members are built in the header's order, so m_time exists before m_routines takes it. Services
// and SceneManager receive the engine before its object lists are built, so their constructors
// must not create objects.
Engine::Engine(std::unique_ptr<IClock> clock)
    : m_services(std::make_unique<engine::Services>(*this)),
      m_clock(clock ? std::move(clock) : std::make_unique<FixedClock>()),
      m_routines(m_time),
      m_scenes(std::make_unique<SceneManager>(*this)) {}

Engine::~Engine() {
    // FreeGraveyardIfSafe does nothing while this is set; cleared, it lets the scope below free
    // the dead objects as it closes.
    m_stepping = false;
    {
        // Held over all the steps, so nothing destroyed here is freed before the routines are
        // stopped.
        DispatchScope scope(*this);
        m_scenes->Shutdown();
        // Anything left outside the scenes (should be nothing).
        for (std::size_t i = 0; i < m_objects.size(); ++i)
            if (m_objects[i] && !m_objects[i]->m_destroying) DestroyObjectNow(*m_objects[i]);
        m_routines.StopEverything();
    }
    // The queues and frame lists go before the objects they refer to, so a destructor that calls
    // back into the engine finds them empty.
    m_pendingDestroys.clear();
    m_firstFrameQueue.clear();
    m_frameList.clear();
    m_lateList.clear();
    m_deadComponents.clear();
    m_deadObjects.clear();
    m_objects.clear();
    m_routines.Compact();
    // Services go while the engine is whole: they may unhook themselves from it.
    m_services->Clear();
}

void Engine::SetClock(std::unique_ptr<IClock> clock) {
    // A null clock is ignored, which keeps m_clock set: Step and Clock() dereference it unchecked.
    if (clock) m_clock = std::move(clock);
}

// ---- objects ---------------------------------------------------------------------------

Scene* Engine::TargetScene() {
    // The last scene pushed wins, so with nested scene builds new roots go to the innermost.
    if (!m_buildScenes.empty()) return m_buildScenes.back();
    return m_scenes->DefaultScene();
}

// Leaves the syncing to its caller. A parent from another engine or one being destroyed is logged
// and dropped, and the object becomes a root; Build and Awaken refuse such a parent and fail
// instead.
GameObject* Engine::NewObject(std::string name, Transform* parent, Scene* scene) {
    if (parent && (parent->GetGameObject()->m_engine != this || parent->GetGameObject()->m_destroying)) {
        Log::Error("Engine - CreateGameObject(). {} can't take the parent {}", name, parent->GetGameObject()->Name());
        parent = nullptr;
    }
    std::unique_ptr<GameObject> owned(new GameObject(*this, std::move(name)));
    GameObject* go = owned.get();
    // The object's index in m_objects: DestroyObjectNow finds the owning pointer by it without a
    // search, and CompactObjects renumbers it.
    go->m_slot = m_objects.size();
    m_objects.push_back(std::move(owned));
    if (parent) {
        go->m_scene = parent->GetGameObject()->m_scene;
        go->m_transform.m_parent = parent;
        // Built objects mostly take several children at once: room for a few at the first.
        if (parent->m_children.capacity() == 0) parent->m_children.reserve(kFirstChildRoom);
        parent->m_children.push_back(&go->m_transform);
        go->RefreshActiveInHierarchy();
    } else {
        go->m_scene = scene ? scene : TargetScene();
        go->m_scene->AddRoot(go);
    }
    return go;
}

GameObject* Engine::CreateGameObject(std::string name, Transform* parent) {
    GameObject* go = NewObject(std::move(name), parent, nullptr);
    SyncObject(*go);
    return go;
}

GameObject* Engine::Instantiate(const std::string& templatePath, Transform* parent, bool keepWorld) {
    return Build(templatePath, parent, keepWorld, nullptr);
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent, bool keepWorld) {
    if (original.m_templatePath.empty()) {
        Log::Error("Engine - Instantiate(). {} was not built from a template", original.Name());
        return nullptr;
    }
    // Only the placement and the active flag are taken from the original; whatever else changed on
    // it since it was built is not carried over.
    return Build(original.m_templatePath, parent, keepWorld, &original);
}

GameObject* Engine::InstantiateDormant(const GameObject& original, Transform* holder) {
    // The inactive holder is what keeps the copy dormant: SyncComponentNow returns before OnCreate
    // while the object isn't active in the hierarchy, even if the copy's own flag is on.
    if (!holder || holder->GetGameObject()->ActiveInHierarchy()) {
        Log::Error("Engine - InstantiateDormant(). A dormant copy of {} needs an inactive holder", original.Name());
        return nullptr;
    }
    return Instantiate(original, holder, false);
}

bool Engine::Awaken(GameObject& dormant, const GameObject& original, Transform* parent, bool keepWorld) {
    // The template path is what ties the two, so a copy made from one original can be awakened as
    // a copy of another built from the same template.
    if (!dormant.IsAlive() || dormant.m_destroying || dormant.m_templatePath != original.m_templatePath) {
        Log::Error("Engine - Awaken(). {} is not a dormant copy of {}", dormant.Name(), original.Name());
        return false;
    }
    if (parent && (parent->GetGameObject()->m_engine != this || parent->GetGameObject()->m_destroying)) {
        Log::Error("Engine - Awaken(). {} can't take the parent {}", dormant.Name(), parent->GetGameObject()->Name());
        return false;
    }
    // The steps Build takes after its builder: the original's placement at the root, then the
    // parent; the hooks run once, at the end.
    const Transform& t = original.m_transform;
    // Take an unrotated, unscaled original at local x 2 under a parent at world x 10. With
    // keepWorld this reads 12, and SetParent below keeps it at world 12; without, it reads 2,
    // which becomes local 2 under the new parent.
    const Vector3 pos = keepWorld ? t.Position() : t.LocalPosition();
    const Quaternion rot = keepWorld ? t.Rotation() : t.LocalRotation();
    const Vector3 scale = keepWorld ? t.LossyScale() : t.LocalScale();
    // On its way the object passes through the root, where it may count as active. The open build
    // makes SyncObject only note it, so no hook sees the halfway state.
    BeginBuild();
    // Noted by hand, so that EndBuild walks the object even if none of the calls below asks for a
    // sync.
    TouchInBuild(dormant);
    Transform& mine = dormant.m_transform;
    mine.SetParent(nullptr, false);
    mine.m_localPosition = pos;
    mine.m_localRotation = rot;
    mine.m_localScale = scale;
    // The fields above were assigned directly, so the calls that announce a move are made by hand.
    mine.InvalidateWorld();
    mine.TouchLayout();
    mine.TouchLayoutPlacement();
    dormant.m_activeSelf = original.m_activeSelf;
    dormant.RefreshActiveInHierarchy();
    if (parent) mine.SetParent(parent, keepWorld);
    EndBuild();
    return true;
}

GameObject* Engine::Build(const std::string& templatePath, Transform* parent, bool keepWorld,
                          const GameObject* original) {
    const TemplateRegistry::Builder* found = m_templates.Find(templatePath);
    if (!found) {
        Log::Error("Engine - Instantiate(). Unknown template {}", templatePath);
        return nullptr;
    }
    if (parent && (parent->GetGameObject()->m_engine != this || parent->GetGameObject()->m_destroying)) {
        Log::Error("Engine - Instantiate(). {} can't take the parent {}", templatePath,
                   parent->GetGameObject()->Name());
        return nullptr;
    }
    // The original's placement, read before the builder runs (it may touch the original).
    Vector3 pos, scale;
    Quaternion rot;
    bool active = true;
    if (original) {
        const Transform& t = original->m_transform;
        pos = keepWorld ? t.Position() : t.LocalPosition();
        rot = keepWorld ? t.Rotation() : t.LocalRotation();
        scale = keepWorld ? t.LossyScale() : t.LocalScale();
        active = original->m_activeSelf;
    }
    TemplateRegistry::Builder builder = *found;  // a builder may register templates
    Scene* scene = parent ? parent->GetGameObject()->m_scene : TargetScene();

    BeginBuild();
    // Starts as a root of the parent's scene, so children the builder creates under it land there
    // too: NewObject copies the scene from the parent.
    GameObject* go = NewObject(LastSegment(templatePath), nullptr, scene);
    // The builder may destroy the object it is building. The Ref then reads null and the placement
    // is skipped, while the open build keeps the memory that go points to.
    Ref<GameObject> result(go);
    go->m_templatePath = templatePath;
    TouchInBuild(*go);
    builder(*go);
    if (result) {
        if (original) {
            go->m_transform.m_localPosition = pos;
            go->m_transform.m_localRotation = rot;
            go->m_transform.m_localScale = scale;
            go->m_transform.InvalidateWorld();
            go->m_transform.TouchLayout();
            go->m_transform.TouchLayoutPlacement();
            go->m_activeSelf = active;
            go->RefreshActiveInHierarchy();
        }
        // At the root, local placement is world placement: SetParent keeps whichever is asked.
        if (parent) go->m_transform.SetParent(parent, keepWorld);
    }
    EndBuild();
    // Read after EndBuild, since a hook run there may have destroyed the object; the caller then
    // gets null.
    return result.Get();
}

void Engine::EndBuild() {
    // Only the outermost end runs the walk: when a builder instantiates another template the depth
    // goes 1, 2, 1, 0, and the hooks of both wait for 0.
    if (--m_buildDepth > 0) return;
    // Trade lists with the spare, so a build in steady play keeps its storage.
    std::vector<GameObject*> touched = std::move(m_buildTouchedSpare);
    touched.clear();
    // The hooks below may open builds of their own. With the notes moved to a local list, those
    // builds fill and walk a separate one.
    touched.swap(m_buildTouched);
    {
        DispatchScope scope(*this);
        // An object walked since this pass began is in line already: every change made
        // since then (outside a build) was brought in line as it was made, so a second walk
        // would call no hook. The list is raw: nothing is freed while a build is open or a
        // hook is on the stack, and a destroyed object is told by its liveness.
        const std::uint64_t passStart = m_walkSerial;
        // With passStart at 40, walking a parent stamps it 41 and its child 42. When the child's
        // own entry comes up, 42 <= 40 fails and it is skipped; an object last walked at 17 still
        // gets its walk.
        for (GameObject* go : touched)
            if (go->m_walked <= passStart && go->IsAlive()) SyncObject(*go);
    }
    touched.clear();
    // A build opened by one of the hooks may have left its own spare by now; the larger storage is
    // kept.
    if (touched.capacity() > m_buildTouchedSpare.capacity()) m_buildTouchedSpare = std::move(touched);
}

void Engine::Destroy(GameObject* object) {
    if (!object || !object->IsAlive() || object->m_pendingDestroy || object->m_destroying) return;
    object->m_pendingDestroy = true;
    // Held as a Ref, so an object destroyed at once in the meantime reads null when its turn
    // comes.
    m_pendingDestroys.push_back({Ref<GameObject>(object), {}});
}

void Engine::Destroy(Component* component) {
    if (!component || !component->IsAlive() || component->m_pendingDestroy || component->m_destroyed) return;
    component->m_pendingDestroy = true;
    m_pendingDestroys.push_back({{}, Ref<Component>(component)});
}

void Engine::DestroyImmediate(GameObject* object) {
    if (!object || !object->IsAlive() || object->m_destroying) return;
    DispatchScope scope(*this);
    DestroyObjectNow(*object);
}

void Engine::DestroyImmediate(Component* component) {
    if (!component || !component->IsAlive() || component->m_destroyed) return;
    DispatchScope scope(*this);
    DestroyComponentNow(*component);
}

void Engine::DestroyObjectNow(GameObject& root) {
    if (root.m_destroying) return;
    DispatchScope scope(*this);
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    // Marked before any hook runs: a hook that destroys part of this subtree again is turned away,
    // and NewObject won't hang new children on it.
    for (GameObject* go : subtree) go->m_destroying = true;
    root.RefreshActiveInHierarchy();

    // Everything is disabled first, then everything is destroyed, parents before children.
    for (GameObject* go : subtree) {
        // By index, with the size read each turn, because a hook may add components to the object
        // while the loop runs.
        for (std::size_t i = 0; i < go->m_components.size(); ++i) {
            Component& c = *go->m_components[i];
            if (c.m_enabledActive) {
                // Cleared ahead of the hook, so that a sync or destroy made from inside OnDisable
                // doesn't call it a second time.
                c.m_enabledActive = false;
                UnregisterFrame(c);
                c.OnDisable();
            }
            m_routines.StopAll(&c);
        }
    }
    for (GameObject* go : subtree) {
        for (std::size_t i = 0; i < go->m_components.size(); ++i) {
            Component& c = *go->m_components[i];
            if (c.m_destroyed) continue;
            c.m_destroyed = true;
            if (c.m_enabledActive) {
                c.m_enabledActive = false;
                UnregisterFrame(c);
            }
            m_routines.StopAll(&c);
            RemoveFromFirstFrameQueue(c);
            if (c.m_created) c.OnDestroy();
            m_routines.StopAll(&c);
            c.MarkDestroyed();
        }
    }

    // Detached only after the hooks, so OnDisable and OnDestroy still see the object under its
    // parent.
    root.m_transform.DetachFromParent();
    for (GameObject* go : subtree) {
        go->MarkDestroyed();
        if (go->m_slot < m_objects.size() && m_objects[go->m_slot].get() == go) {
            // The move leaves a null in the slot rather than closing the gap, so the indices of
            // the other objects hold until CompactObjects runs.
            m_deadObjects.push_back(std::move(m_objects[go->m_slot]));
            ++m_objectHoles;
        }
    }
}

void Engine::DestroyComponentNow(Component& c) {
    if (c.m_destroyed) return;
    GameObject& go = *c.m_gameObject;
    if (go.m_destroying) return;  // goes with its object
    DispatchScope scope(*this);
    // Set before the hooks: from here on SyncComponentNow, StartRoutine and a second destroy all
    // turn the component away.
    c.m_destroyed = true;
    if (c.m_enabledActive) {
        c.m_enabledActive = false;
        UnregisterFrame(c);
        c.OnDisable();
    }
    m_routines.StopAll(&c);
    RemoveFromFirstFrameQueue(c);
    if (c.m_created) c.OnDestroy();
    m_routines.StopAll(&c);
    c.MarkDestroyed();
    auto& list = go.m_components;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &c) {
            // Moved to the dead list rather than freed, since the component may have asked for
            // this from one of its own hooks, still on the stack.
            m_deadComponents.push_back(std::move(*it));
            list.erase(it);
            go.m_componentRevision = ++m_componentSerial;
            ++m_hierarchySerial;
            // The dead list keeps c whole, so it can still be cast. Left registered, a watcher
            // would remain as a pointer to memory that is soon freed.
            if (auto* watcher = dynamic_cast<ILayoutWatcher*>(&c)) go.m_transform.UnwatchLayout(watcher);
            go.m_transform.TouchLayout();
            break;
        }
    }
}

void Engine::FreeGraveyardIfSafe() {
    // The last scope to close calls this even in mid-frame. m_stepping holds it back there,
    // because the walks in Step go over raw pointers.
    if (m_dispatchDepth > 0 || m_stepping || m_buildDepth > 0) return;
    if (!m_deadComponents.empty() || !m_deadObjects.empty()) FreeGraveyard();
    CompactObjects();
    m_routines.Compact();
}

void Engine::FreeGraveyard() {
    // Destructors must not see half-cleared lists.
    std::vector<std::unique_ptr<Component>> components;
    std::vector<std::unique_ptr<GameObject>> objects;
    // A destructor may close a DispatchScope of its own and so enter here again; it then works on
    // the fresh member lists.
    components.swap(m_deadComponents);
    objects.swap(m_deadObjects);
    // Components that left their objects go first, while an object destroyed in the same frame is
    // still there for their destructors.
    components.clear();
    objects.clear();
}

void Engine::CompactObjects() {
    if (m_objectHoles == 0) return;
    std::erase_if(m_objects, [](const std::unique_ptr<GameObject>& o) { return !o; });
    // The order is kept: [A, null, C] becomes [A, C], and C's slot goes from 2 to 1.
    for (std::size_t i = 0; i < m_objects.size(); ++i) m_objects[i]->m_slot = i;
    m_objectHoles = 0;
}

// ---- lifecycle -------------------------------------------------------------------------

void Engine::SyncObject(GameObject& go) {
    if (m_buildDepth > 0) {
        TouchInBuild(go);
        return;
    }
    if (go.m_destroying) return;
    DispatchScope scope(*this);
    go.m_walked = ++m_walkSerial;
    // Hooks may add, remove or destroy components and children: walk a snapshot. The
    // snapshots share one stack per kind with the nested calls, read by index. Plain
    // pointers are enough: nothing is freed while a hook is on the stack (DispatchScope), and
    // a destroyed component or object is told by its own flags.
    if (go.m_components.size() == 1) {
        // A lone component needs no snapshot, as the list isn't read again after its hooks.
        SyncComponentNow(*go.m_components[0]);
    } else if (!go.m_components.empty()) {
        // If outer walks hold 3 entries, two components here take 3 and 4. Nested walks push from
        // 5 on and cut back to 5 before they return, so this range stays intact.
        const std::size_t base = m_syncComponents.size();
        for (auto& c : go.m_components) m_syncComponents.push_back(c.get());
        const std::size_t end = m_syncComponents.size();
        for (std::size_t i = base; i < end; ++i)
            if (Component* c = m_syncComponents[i]; c->m_gameObject == &go) SyncComponentNow(*c);
        m_syncComponents.resize(base);
    }
    // Read after this object's own hooks, so children they created are walked too; for components
    // already in line that calls no hook.
    if (!go.m_transform.m_children.empty()) {
        const std::size_t base = m_syncChildren.size();
        for (Transform* t : go.m_transform.m_children) m_syncChildren.push_back(t->m_gameObject);
        const std::size_t end = m_syncChildren.size();
        // A child that an earlier hook moved to another parent or destroyed fails the parent check
        // or is turned away inside the nested walk.
        for (std::size_t i = base; i < end; ++i)
            if (GameObject* child = m_syncChildren[i]; child->m_transform.m_parent == &go.m_transform)
                SyncObject(*child);
        m_syncChildren.resize(base);
    }
}

void Engine::SyncComponent(Component& c) {
    if (m_buildDepth > 0) {
        TouchInBuild(*c.m_gameObject);
        return;
    }
    DispatchScope scope(*this);
    SyncComponentNow(c);
}

// Moves the component from the state it was last told, m_enabledActive, to the one it should have;
// when they agree no enable or disable hook runs, so repeated calls do no harm. Flags and lists
// change before each hook, so a hook that leads back here finds them settled.
void Engine::SyncComponentNow(Component& c) {
    if (c.m_destroyed) return;
    GameObject& go = *c.m_gameObject;
    if (!c.m_created) {
        // Creation depends on the object alone: a disabled component on an active object still
        // gets OnCreate, but no OnEnable.
        if (!go.ActiveInHierarchy()) return;
        c.m_created = true;
        c.OnCreate();
        if (c.m_destroyed) return;
    }
    // Worked out after OnCreate, which may have disabled the component or its object; then
    // OnEnable doesn't run.
    const bool want = c.m_enabled && go.ActiveInHierarchy();
    if (want && !c.m_enabledActive) {
        c.m_enabledActive = true;
        RegisterFrame(c);
        // A component switched off and on again before its first frame is still queued, and keeps
        // its one place.
        if (!c.m_started && !c.m_queuedFirst) {
            c.m_queuedFirst = true;
            m_firstFrameQueue.push_back(&c);
        }
        c.OnEnable();
    } else if (!want && c.m_enabledActive) {
        c.m_enabledActive = false;
        UnregisterFrame(c);
        c.OnDisable();
        m_routines.StopAll(&c);
    }
}

namespace {

void AddTo(std::vector<Component*>& list, std::ptrdiff_t& slot, Component& c) {
    if (slot >= 0) return;
    slot = static_cast<std::ptrdiff_t>(list.size());
    list.push_back(&c);
}

// Blanks the entry instead of erasing it, so a walk in progress keeps its indices: removing B from
// [A, B, C] leaves [A, vacancy, C] with one hole, and C stays at slot 2.
void RemoveFrom(std::vector<Component*>& list, std::ptrdiff_t& slot, std::size_t& holes, Component* vacancy) {
    if (slot < 0) return;
    list[static_cast<std::size_t>(slot)] = vacancy;
    slot = -1;
    ++holes;
}

// slotOf returns the slot field belonging to this list by reference, so both frame lists share the
// code. Entries keep their order, and each slot is rewritten to match its new index.
template <class Slot>
void Compact(std::vector<Component*>& list, std::size_t& holes, Component* vacancy, Slot slotOf) {
    if (holes == 0) return;
    std::erase(list, vacancy);
    for (std::size_t i = 0; i < list.size(); ++i) slotOf(*list[i]) = static_cast<std::ptrdiff_t>(i);
    holes = 0;
}

}  // namespace

// Appends at the end, so a component enabled again runs after those that stayed enabled.
void Engine::RegisterFrame(Component& c) {
    if (!c.m_noFrame) AddTo(m_frameList, c.m_frameSlot, c);
    if (!c.m_noLateFrame) AddTo(m_lateList, c.m_lateSlot, c);
}

void Engine::UnregisterFrame(Component& c) {
    RemoveFrom(m_frameList, c.m_frameSlot, m_frameHoles, &m_vacancy);
    RemoveFrom(m_lateList, c.m_lateSlot, m_lateHoles, &m_vacancy);
}

// Reached from the base OnFrame, usually within the walk over this same list, hence a blanked
// entry and no erase.
void Engine::DropFrameHook(Component& c) { RemoveFrom(m_frameList, c.m_frameSlot, m_frameHoles, &m_vacancy); }

void Engine::DropLateFrameHook(Component& c) { RemoveFrom(m_lateList, c.m_lateSlot, m_lateHoles, &m_vacancy); }

void Engine::CompactFrameLists() {
    // Closing gaps under a walk would shift later entries below its index, and they would miss
    // their call.
    if (m_iterating > 0) return;
    Compact(m_frameList, m_frameHoles, &m_vacancy, [](Component& c) -> std::ptrdiff_t& { return c.m_frameSlot; });
    Compact(m_lateList, m_lateHoles, &m_vacancy, [](Component& c) -> std::ptrdiff_t& { return c.m_lateSlot; });
}

void Engine::RemoveFromFirstFrameQueue(Component& c) {
    if (!c.m_queuedFirst) return;
    c.m_queuedFirst = false;
    // Only the queue is blanked. A component already moved to the batch stays there, and
    // RunFirstFrames passes over it because m_queuedFirst is now false.
    std::replace(m_firstFrameQueue.begin(), m_firstFrameQueue.end(), &c, static_cast<Component*>(nullptr));
}

// ---- the frame -------------------------------------------------------------------------

void Engine::RunFirstFrames() {
    if (m_firstFrameQueue.empty()) return;
    // Components enabled during this step wait for the next frame.
    m_firstFrameBatch.clear();
    m_firstFrameBatch.swap(m_firstFrameQueue);
    for (Component* c : m_firstFrameBatch) {
        if (!c || !c->m_queuedFirst) continue;
        c->m_queuedFirst = false;
        // One disabled while it waited loses its place here; with m_started still false,
        // SyncComponentNow queues it again at its next enable.
        if (c->m_destroyed || c->m_started || !c->m_enabledActive) continue;
        c->m_started = true;
        c->OnFirstFrame();
    }
    m_firstFrameBatch.clear();
}

void Engine::TickAll(TickStage stage) {
    TickerList& list = m_tickers[static_cast<std::size_t>(stage)];
    // Tidied only before the walk: AddTicker and RemoveTicker may be called from a Tick, so they
    // set the flag and leave the entries where they are.
    if (list.dirty) {
        std::erase_if(list.entries, [](const TickerEntry& e) { return e.ticker == nullptr; });
        // Stable, so A, B and C added with orders 5, 0 and 5 tick as B, A, C.
        std::stable_sort(list.entries.begin(), list.entries.end(),
                         [](const TickerEntry& a, const TickerEntry& b) { return a.order < b.order; });
        list.dirty = false;
    }
    // Tickers added during the pass wait for the next one.
    const std::size_t count = list.entries.size();
    // Each entry is read afresh by index, since a Tick may grow the list or blank a ticker further
    // on, which is then not called.
    for (std::size_t i = 0; i < count; ++i)
        if (ITicker* t = list.entries[i].ticker) t->Tick(m_time);
}

void Engine::AddTicker(ITicker* ticker, int order, TickStage stage) {
    // A ticker already listed in either stage keeps its place and order; to change them, remove it
    // and add it again.
    if (!ticker) return;
    for (const TickerList& list : m_tickers)
        for (const auto& e : list.entries)
            if (e.ticker == ticker) return;
    TickerList& list = m_tickers[static_cast<std::size_t>(stage)];
    list.entries.push_back({ticker, order});
    list.dirty = true;
}

void Engine::RemoveTicker(ITicker* ticker) {
    for (TickerList& list : m_tickers)
        for (auto& e : list.entries)
            if (e.ticker == ticker) {
                e.ticker = nullptr;
                list.dirty = true;
            }
}

void Engine::ProcessDeferredDestroys() {
    // Destroys requested by OnDestroy run in the same step; the bound stops a ping-pong.
    for (int round = 0; round < 16 && !m_pendingDestroys.empty(); ++round) {
        // Two lists that trade places keep their storage from frame to frame.
        m_destroyBatch.swap(m_pendingDestroys);
        for (auto& p : m_destroyBatch) {
            if (GameObject* go = p.object.Get())
                DestroyObjectNow(*go);
            else if (Component* c = p.component.Get())
                DestroyComponentNow(*c);
        }
        m_destroyBatch.clear();
    }
}

void Engine::Step() {
    if (m_stepping) {
        Log::Error("Engine - Step(). A frame is already running");
        return;
    }
    m_stepping = true;
    m_time.BeginFrame(m_clock->NextDelta());

    // 1
    m_scenes->ApplyPendingLoads();
    if (m_input) m_input->Pump(*this);
    // 2
    RunFirstFrames();
    // 3
    TickAll(TickStage::BeforeFrame);
    // Keeps CompactFrameLists off the list. The length is fixed on entry, so a component that an
    // OnFrame switches off and on again is appended past it and doesn't run twice in the frame.
    ++m_iterating;
    // A component leaving the list is replaced by the vacancy, so every entry is a component.
    for (std::size_t i = 0, n = m_frameList.size(); i < n; ++i)
        if (Component* c = m_frameList[i]; c->m_started) c->OnFrame();
    --m_iterating;
    // 4
    m_routines.ResumeWaiting();
    // 5
    TickAll(TickStage::AfterRoutines);
    // 6
    ++m_iterating;
    // Components enabled since the first-frame step may be listed by now, but m_started keeps them
    // out until their OnFirstFrame has run.
    for (std::size_t i = 0, n = m_lateList.size(); i < n; ++i)
        if (Component* c = m_lateList[i]; c->m_started) c->OnLateFrame();
    --m_iterating;
    // 7
    if (m_presenter) m_presenter->Present(*this);
    // 8
    m_routines.ResumeEndOfFrame();
    // After the present, so an object given to Destroy during the frame is still there when it is
    // presented.
    ProcessDeferredDestroys();

    // Follows the destroys, which leave holes of their own in the lists.
    CompactFrameLists();
    m_routines.Compact();
    // Must come before the last call, which returns at once while a frame is marked as running.
    m_stepping = false;
    FreeGraveyardIfSafe();
}

}  // namespace engine
