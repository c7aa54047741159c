#pragma once
// The runtime of one game: owns the objects, scenes, templates, routines, time, random and
// screen, and runs the frame. No global state: several engines may live side by side.
//
// Frame order (Step):
//   1 finished background loads are applied; input is pumped
//   2 OnFirstFrame of components enabled since the last frame
//   3 before-frame tickers (the input mapper), then OnFrame of every live component, in
//     the order they were enabled (a component without its own OnFrame drops out after
//     the first call; likewise for OnLateFrame)
//   4 routines waiting on a frame, a time, a predicate or another routine
//   5 tickers (tweens, clip animations), in order
//   6 OnLateFrame
//   7 present (render)
//   8 end-of-frame routines; deferred destroys

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Screen.h"
#include "engine/core/Services.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneManager.h"

namespace engine {

class Engine {
public:
    // Without a clock the engine steps on a FixedClock of 1/60 s.
    explicit Engine(std::unique_ptr<IClock> clock = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // A new active object at the local origin of parent (or at the world origin), in the
    // parent's scene or else the scene being built or the active scene.
    GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
    // Builds a fresh copy of a registered template. keepWorld: the template's placement is
    // taken as world placement; otherwise as local placement under parent.
    GameObject* Instantiate(const std::string& templatePath, Transform* parent = nullptr, bool keepWorld = false);
    // Rebuilds from the original's template, then copies the original's placement (local
    // values, or world values with keepWorld) and its own active flag.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, bool keepWorld = false);
    // A copy of the original built now but kept dormant under holder, which must be inactive
    // in the hierarchy: only OnAttach runs, nothing draws from Random. Awaken turns it into
    // what Instantiate(original, parent, keepWorld) would have made at that moment, so a pool
    // can pay for its copies at load and still run their hooks when it grows. Null if the
    // holder is active or the copy could not be built.
    GameObject* InstantiateDormant(const GameObject& original, Transform* holder);
    bool Awaken(GameObject& dormant, const GameObject& original, Transform* parent, bool keepWorld = false);

    // Deferred to the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // At once: OnDisable, OnDestroy, Refs read null. Memory is kept to a safe point.
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);

    TemplateRegistry& Templates() { return m_templates; }
    SceneManager& Scenes() { return *m_scenes; }
    const SceneManager& Scenes() const { return *m_scenes; }
    engine::Time& Time() { return m_time; }
    const engine::Time& Time() const { return m_time; }
    engine::Random& Random() { return m_random; }
    engine::Screen& Screen() { return m_screen; }
    const engine::Screen& Screen() const { return m_screen; }
    RoutineScheduler& Routines() { return m_routines; }
    // Per-engine services (physics world, camera list, tween runner, ...).
    engine::Services& Services() { return *m_services; }

    // Runs exactly one frame.
    void Step();
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }
    int FrameCount() const { return m_time.FrameCount(); }
    bool IsStepping() const { return m_stepping; }

    void SetClock(std::unique_ptr<IClock> clock);
    IClock& Clock() { return *m_clock; }
    // Hooks are not owned; clear them (nullptr) before they die.
    void SetInputSource(IInputSource* input) { m_input = input; }
    IInputSource* InputSource() const { return m_input; }
    void SetPresenter(IPresenter* presenter) { m_presenter = presenter; }
    IPresenter* Presenter() const { return m_presenter; }
    // Lower order ticks first; equal orders tick in the order added. Safe during a tick.
    // A ticker is added once, in one stage.
    void AddTicker(ITicker* ticker, int order = 0, TickStage stage = TickStage::AfterRoutines);
    void RemoveTicker(ITicker* ticker);

    // Changes whenever a transform laid out by the UI moves or changes parent, or a layout
    // component changes (see Transform::WatchLayout): equal values mean no layout input moved.
    std::uint64_t LayoutSerial() const { return m_layoutSerial; }
    void TouchLayout() { ++m_layoutSerial; }
    // Changes whenever a UI rect's anchors, pivot or size or a canvas's scaling changes (with
    // the hierarchy serial and the screen size it covers every input of a rect's size).
    std::uint64_t RectSerial() const { return m_rectSerial; }
    void TouchRects() { ++m_rectSerial; }
    // Changes whenever a UI element is marked for the next layout pass.
    std::uint64_t LayoutMarkSerial() const { return m_layoutMarkSerial; }
    void TouchLayoutMarks() { ++m_layoutMarkSerial; }
    // Changes whenever an object changes parent or any object gains or loses a component:
    // equal values mean every ancestor chain and component list is as it was.
    std::uint64_t HierarchySerial() const { return m_hierarchySerial; }

    // Live objects (for diagnostics and tests).
    std::size_t ObjectCount() const { return m_objects.size() - m_objectHoles; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;

    struct TickerEntry {
        ITicker* ticker;
        int order;
    };
    // One list per stage, each in tick order once tidied.
    struct TickerList {
        std::vector<TickerEntry> entries;
        bool dirty = false;
    };
    struct PendingDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
    };
    // Counts hook calls on the stack; memory of destroyed objects is freed only at depth 0.
    struct DispatchScope {
        explicit DispatchScope(Engine& e) : engine(e) { ++engine.m_dispatchDepth; }
        ~DispatchScope() {
            if (--engine.m_dispatchDepth == 0) engine.FreeGraveyardIfSafe();
        }
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;
        Engine& engine;
    };

    GameObject* NewObject(std::string name, Transform* parent, Scene* scene);
    GameObject* Build(const std::string& templatePath, Transform* parent, bool keepWorld, const GameObject* original);

    // Brings the components of an object's subtree in line with its activation.
    void SyncObject(GameObject& object);
    void SyncComponent(Component& component);
    void SyncComponentNow(Component& component);
    void RemoveFromFirstFrameQueue(Component& component);
    void CompactFrameLists();
    void RunFirstFrames();
    void ProcessDeferredDestroys();
    void TickAll(TickStage stage);
    void BeginBuild() { ++m_buildDepth; }
    // Objects changed during a build are brought in line when it ends, in the order touched.
    void TouchInBuild(GameObject& go) {
        if (m_buildTouched.empty() || m_buildTouched.back() != &go) m_buildTouched.push_back(&go);
    }
    void EndBuild();

    void RegisterFrame(Component& c);
    void UnregisterFrame(Component& c);
    // A component whose base hook ran: it never needs that call again.
    void DropFrameHook(Component& c);
    void DropLateFrameHook(Component& c);
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void FreeGraveyardIfSafe();
    void FreeGraveyard();
    void CompactObjects();
    Scene* TargetScene();

    // Declared first so it is destroyed last: services outlive every object.
    std::unique_ptr<engine::Services> m_services;
    engine::Time m_time;
    std::unique_ptr<IClock> m_clock;
    engine::Random m_random;
    engine::Screen m_screen;
    TemplateRegistry m_templates;
    RoutineScheduler m_routines;
    std::unique_ptr<SceneManager> m_scenes;

    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::size_t m_objectHoles = 0;
    std::vector<std::unique_ptr<GameObject>> m_deadObjects;
    std::vector<std::unique_ptr<Component>> m_deadComponents;

    // Stands in the frame lists for a component that left them: never started, so the walks
    // pass over it with the check they make anyway.
    struct Vacancy final : Component {};
    Vacancy m_vacancy;
    // Enabled components that (as far as seen) override OnFrame / OnLateFrame, in enable order.
    std::vector<Component*> m_frameList;
    std::size_t m_frameHoles = 0;
    std::vector<Component*> m_lateList;
    std::size_t m_lateHoles = 0;
    std::vector<Component*> m_firstFrameQueue;
    std::vector<Component*> m_firstFrameBatch;
    std::vector<PendingDestroy> m_pendingDestroys;
    std::vector<PendingDestroy> m_destroyBatch;
    std::uint64_t m_componentSerial = 0;  // see GameObject::ComponentRevision
    std::uint64_t m_layoutSerial = 0;
    std::uint64_t m_hierarchySerial = 0;
    std::uint64_t m_rectSerial = 0;
    std::uint64_t m_layoutMarkSerial = 0;
    // Snapshot stacks of SyncObject (see there).
    std::vector<Component*> m_syncComponents;
    std::vector<GameObject*> m_syncChildren;
    std::uint64_t m_walkSerial = 0;  // counts SyncObject walks (see EndBuild)

    int m_buildDepth = 0;
    std::vector<GameObject*> m_buildTouched;
    std::vector<GameObject*> m_buildTouchedSpare;  // the last list's storage, for the next build
    std::vector<Scene*> m_buildScenes;  // scenes being built: new roots go there

    TickerList m_tickers[2];  // by TickStage
    IInputSource* m_input = nullptr;
    IPresenter* m_presenter = nullptr;
    bool m_stepping = false;
    int m_dispatchDepth = 0;  // hook calls and routine resumes on the stack
    int m_iterating = 0;      // the frame list is being walked
};

}  // namespace engine
