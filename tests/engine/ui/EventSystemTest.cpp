#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using uitest::MakeButton;
using uitest::MakeImage;

namespace {

// Writes every event it receives as "<object>:<event>".
class EventLog : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public ISelectHandler,
                 public IDeselectHandler,
                 public ICancelHandler {
public:
    explicit EventLog(std::vector<std::string>* out) : m_out(out) {}
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnSelect(BaseEventData&) override { Add("select"); }
    void OnDeselect(BaseEventData&) override { Add("deselect"); }
    void OnCancel(BaseEventData&) override { Add("cancel"); }

private:
    void Add(const char* what) { m_out->push_back(GetGameObject()->Name() + ":" + what); }
    std::vector<std::string>* m_out;
};

class EventSystemTest : public ::testing::Test {
protected:
    EventSystemTest() {
        engine.SetInputSource(&input);
        canvas = Canvas::Create(engine, "Canvas", 0);
        events = &EventSystem::Of(engine);
    }
    ~EventSystemTest() override { engine.SetInputSource(nullptr); }

    std::string Top(Vector2 screen) {
        events->Process();
        GameObject* go = events->RaycastTop(screen);
        return go ? go->Name() : "";
    }
    // Canvas centre at 1920x1080 with scale 1.
    static constexpr Vector2 kCentre{960, 540};

    Engine engine;
    uitest::QueuedInput input;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(EventSystemTest, RayCastFindsTheTopmostGraphic) {
    RectTransform* root = canvas->GetRectTransform();
    Image* back = MakeImage(engine, root, "Back", {400, 400});
    Image* front = MakeImage(engine, root, "Front", {200, 200});  // later sibling: on top
    MakeImage(engine, back, "BackChild", {300, 300});              // child of the lower sibling
    EXPECT_EQ(Top(kCentre), "Front");
    EXPECT_EQ(Top(kCentre + Vector2{120, 0}), "BackChild");
    EXPECT_EQ(Top(kCentre + Vector2{180, 0}), "Back");
    EXPECT_EQ(Top(kCentre + Vector2{250, 0}), "");

    // Reordering siblings changes the order.
    front->GetTransform()->SetAsFirstSibling();
    EXPECT_EQ(Top(kCentre), "BackChild");

    // A target switched off lets hits through; so does a group that stops blocking.
    back->GetGameObject()->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_EQ(Top(kCentre), "Back");
    auto* group = back->GetGameObject()->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(Top(kCentre), "Front");
    // A non-interactable group still blocks: only its controls stop reacting.
    group->SetBlocksRaycasts(true);
    group->SetInteractable(false);
    EXPECT_EQ(Top(kCentre), "Back");

    // A canvas with a higher sort order covers everything under it, whatever was enabled first.
    Canvas* overlay = Canvas::Create(engine, "Overlay", 5);
    MakeImage(engine, overlay->GetRectTransform(), "Popup", {50, 50});
    canvas->SetSortOrder(10);
    EXPECT_EQ(Top(kCentre), "Back");
    canvas->SetSortOrder(0);
    EXPECT_EQ(Top(kCentre), "Popup");
    std::vector<RaycastResult> hits;
    events->RaycastAll(kCentre, hits);
    ASSERT_EQ(hits.size(), 3u);  // Popup, Back, Front (BackChild is no target)
    EXPECT_EQ(hits[2].gameObject->Name(), "Front");

    // Inactive objects and disabled graphics are not hit.
    overlay->GetGameObject()->SetActive(false);
    back->SetEnabled(false);
    EXPECT_EQ(Top(kCentre), "Front");
}

TEST_F(EventSystemTest, RectMaskClipsHitsToTheViewport) {
    Image* viewport = MakeImage(engine, canvas->GetRectTransform(), "Viewport", {200, 200});
    viewport->SetRaycastTarget(false);
    viewport->GetGameObject()->AddComponent<RectMask>();
    MakeImage(engine, viewport, "Item", {100, 100}, {120, 0});  // half outside the viewport
    EXPECT_EQ(Top(kCentre + Vector2{90, 0}), "Item");
    EXPECT_EQ(Top(kCentre + Vector2{150, 0}), "");
}

TEST_F(EventSystemTest, MouseClickRunsEnterDownUpClickAndSelectsTheButton) {
    Button* button = MakeButton(engine, canvas->GetRectTransform(), "Play", {200, 100});
    button->GetGameObject()->AddComponent<EventLog>(&log);
    int clicks = 0;
    button->OnClick.Subscribe([&] { ++clicks; });

    uitest::Press(input, kCentre);
    engine.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Play:enter", "Play:select", "Play:down"}));
    EXPECT_EQ(events->CurrentSelectedGameObject(), button->GetGameObject());
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Pressed);
    uitest::Release(input, kCentre);
    engine.Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log.back(), "Play:click");
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Selected);

    // Pressed on the button, released off it: no click, and the pointer leaves.
    log.clear();
    uitest::Press(input, kCentre);
    engine.Step();
    uitest::Release(input, kCentre + Vector2{300, 0});
    engine.Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"Play:down", "Play:exit", "Play:up"}));

    // Not interactable: events still arrive, OnClick does not.
    button->SetInteractable(false);
    uitest::Press(input, kCentre);
    engine.Step();
    uitest::Release(input, kCentre);
    engine.Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Disabled);
}

TEST_F(EventSystemTest, TouchesPressTheirOwnButtonsAndMissesGoToTheWorld) {
    Button* left = MakeButton(engine, canvas->GetRectTransform(), "Left", {100, 100}, {-400, 0});
    Button* right = MakeButton(engine, canvas->GetRectTransform(), "Right", {100, 100}, {400, 0});
    int leftClicks = 0, rightClicks = 0;
    left->OnClick.Subscribe([&] { ++leftClicks; });
    right->OnClick.Subscribe([&] { ++rightClicks; });
    std::vector<std::string> world;
    events->OnWorldPointerDown.Subscribe([&](const PointerEventData& d) { world.push_back("down " + std::to_string(d.pointerId)); });
    events->OnWorldPointerUp.Subscribe([&](const PointerEventData& d) {
        world.push_back("up " + std::to_string(d.pointerId) + " at " + std::to_string(int(d.position.x)));
    });

    input.Queue(TouchEvent{1, TouchPhase::Began, kCentre + Vector2{-400, 0}});
    input.Queue(TouchEvent{2, TouchPhase::Began, kCentre + Vector2{400, 0}});
    input.Queue(TouchEvent{3, TouchPhase::Began, kCentre});
    engine.Step();
    EXPECT_TRUE(events->IsPointerOverGameObject(1));
    EXPECT_FALSE(events->IsPointerOverGameObject(3));
    input.Queue(TouchEvent{1, TouchPhase::Ended, kCentre + Vector2{-400, 0}});
    input.Queue(TouchEvent{3, TouchPhase::Ended, kCentre});
    engine.Step();
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(rightClicks, 0);  // finger 2 still down
    EXPECT_EQ(world, (std::vector<std::string>{"down 3", "up 3 at 960"}));
    EXPECT_FALSE(left->IsPointerInside());  // a lifted finger leaves
    input.Queue(TouchEvent{2, TouchPhase::Ended, kCentre + Vector2{400, 0}});
    engine.Step();
    EXPECT_EQ(rightClicks, 1);

    // A tap that begins and ends within one frame still clicks.
    input.Queue(TouchEvent{4, TouchPhase::Began, kCentre + Vector2{-400, 0}});
    input.Queue(TouchEvent{4, TouchPhase::Ended, kCentre + Vector2{-400, 0}});
    engine.Step();
    EXPECT_EQ(leftClicks, 2);
}

TEST_F(EventSystemTest, OneSelectionAtATime) {
    Button* a = MakeButton(engine, canvas->GetRectTransform(), "A", {100, 100}, {-200, 0});
    Button* b = MakeButton(engine, canvas->GetRectTransform(), "B", {100, 100}, {200, 0});
    a->GetGameObject()->AddComponent<EventLog>(&log);
    b->GetGameObject()->AddComponent<EventLog>(&log);
    events->SetSelectedGameObject(a->GetGameObject());
    events->SetSelectedGameObject(a->GetGameObject());  // again: nothing
    b->Select();
    EXPECT_EQ(log, (std::vector<std::string>{"A:select", "A:deselect", "B:select"}));
    EXPECT_FALSE(a->HasSelection());
    EXPECT_TRUE(b->HasSelection());
    EXPECT_EQ(events->CurrentSelectedGameObject(), b->GetGameObject());

    // Selecting from inside a select handler is refused and logged.
    struct Reselect : Component, ISelectHandler {
        Button* other = nullptr;
        void OnSelect(BaseEventData& d) override { d.eventSystem->SetSelectedGameObject(other->GetGameObject()); }
    };
    GameObject* c = MakeButton(engine, canvas->GetRectTransform(), "C", {10, 10})->GetGameObject();
    c->AddComponent<Reselect>()->other = a;
    LogCapture capture;
    events->SetSelectedGameObject(c);
    EXPECT_EQ(events->CurrentSelectedGameObject(), c);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "EventSystem - SetSelectedGameObject()"));

    // A press on empty space drops the selection; a control made non-interactable loses it.
    events->SetSelectedGameObject(b->GetGameObject());
    uitest::Press(input, {5, 5});
    engine.Step();
    EXPECT_EQ(events->CurrentSelectedGameObject(), nullptr);
    events->SetSelectedGameObject(b->GetGameObject());
    b->SetInteractable(false);
    EXPECT_EQ(events->CurrentSelectedGameObject(), nullptr);

    // Destroying the selection empties it.
    events->SetSelectedGameObject(a->GetGameObject());
    engine.DestroyImmediate(a->GetGameObject());
    EXPECT_EQ(events->CurrentSelectedGameObject(), nullptr);
}

TEST_F(EventSystemTest, MoveFollowsExplicitLinksAndSubmitClicks) {
    // menu -> right: next; next -> down: retry, left: menu; retry -> up: next
    Button* menu = MakeButton(engine, canvas->GetRectTransform(), "Menu", {100, 100}, {-200, 0});
    Button* next = MakeButton(engine, canvas->GetRectTransform(), "Next", {100, 100}, {0, 0});
    Button* retry = MakeButton(engine, canvas->GetRectTransform(), "Retry", {100, 100}, {0, -200});
    Navigation n;
    n.selectOnRight = next;
    menu->SetNavigation(n);
    n = {};
    n.selectOnDown = retry;
    n.selectOnLeft = menu;
    next->SetNavigation(n);
    n = {};
    n.selectOnUp = next;
    retry->SetNavigation(n);

    struct Step {
        MoveDirection dir;
        const char* expected;
    } const steps[] = {
        {MoveDirection::Right, "Next"}, {MoveDirection::Down, "Retry"}, {MoveDirection::Down, "Retry"},  // no link
        {MoveDirection::Left, "Retry"}, {MoveDirection::Up, "Next"},    {MoveDirection::Left, "Menu"},
        {MoveDirection::Left, "Menu"},
    };
    menu->Select();
    for (const Step& s : steps) {
        events->Move(s.dir);
        ASSERT_NE(events->CurrentSelectedGameObject(), nullptr);
        EXPECT_EQ(events->CurrentSelectedGameObject()->Name(), s.expected) << static_cast<int>(s.dir);
    }

    // A link to an inactive control is not followed; navigation mode None follows nothing.
    next->GetGameObject()->SetActive(false);
    EXPECT_FALSE(events->Move(MoveDirection::Right));
    EXPECT_EQ(events->CurrentSelectedGameObject()->Name(), "Menu");
    next->GetGameObject()->SetActive(true);
    Navigation none = menu->GetNavigation();
    none.mode = Navigation::Mode::None;
    menu->SetNavigation(none);
    events->Move(MoveDirection::Right);
    EXPECT_EQ(events->CurrentSelectedGameObject()->Name(), "Menu");

    // Submit presses the selection; a sent click presses any object, like a tap.
    int menuClicks = 0, retryClicks = 0;
    menu->OnClick.Subscribe([&] { ++menuClicks; });
    retry->OnClick.Subscribe([&] { ++retryClicks; });
    EXPECT_TRUE(events->Submit());
    EXPECT_EQ(menuClicks, 1);
    EXPECT_EQ(menu->CurrentSelectionState(), SelectionState::Pressed);  // briefly
    engine.Run(10);
    EXPECT_EQ(menu->CurrentSelectionState(), SelectionState::Selected);
    EXPECT_TRUE(events->SendPointerClick(retry->GetGameObject()));
    EXPECT_EQ(retryClicks, 1);
    EXPECT_EQ(events->CurrentSelectedGameObject()->Name(), "Menu");

    // Cancel goes to the selection's handlers; without navigation events nothing is sent.
    menu->GetGameObject()->AddComponent<EventLog>(&log);
    events->Cancel();
    EXPECT_EQ(log, (std::vector<std::string>{"Menu:cancel"}));
    events->SetSendNavigationEvents(false);
    EXPECT_FALSE(events->Submit());
    EXPECT_EQ(menuClicks, 1);
}

TEST_F(EventSystemTest, KeyboardNavigationIsOptIn) {
    Button* a = MakeButton(engine, canvas->GetRectTransform(), "A", {100, 100}, {-200, 0});
    Button* b = MakeButton(engine, canvas->GetRectTransform(), "B", {100, 100}, {200, 0});
    Navigation n;
    n.selectOnRight = b;
    a->SetNavigation(n);
    a->Select();
    input.Queue(KeyEvent{Key::Right, true});
    engine.Step();
    EXPECT_EQ(events->CurrentSelectedGameObject(), a->GetGameObject());
    events->SetKeyboardNavigation(true);
    input.Queue(KeyEvent{Key::Right, false});
    input.Queue(KeyEvent{Key::Right, true});
    engine.Step();
    EXPECT_EQ(events->CurrentSelectedGameObject(), b->GetGameObject());
}

TEST_F(EventSystemTest, TintFollowsTheStateAndCanvasGroups) {
    Button* b = MakeButton(engine, canvas->GetRectTransform(), "B", {100, 100});
    ColorBlock colors;
    colors.fadeDuration = 0.5f;
    b->SetColors(colors);
    auto* target = b->TargetGraphic();
    engine.Step();
    EXPECT_EQ(target->RendererColor(), colors.normal);

    // Hover fades to the highlighted tint over half a second of real time.
    input.Queue(MouseMoveEvent{kCentre});
    engine.Step();
    EXPECT_TRUE(target->IsCrossFading());
    engine.Time().SetTimeScale(0);
    engine.Run(31);
    EXPECT_FALSE(target->IsCrossFading());
    EXPECT_EQ(target->RendererColor(), colors.highlighted);

    // A group above that stops interaction greys it out, and its alpha multiplies down.
    auto* group = canvas->GetGameObject()->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    group->SetAlpha(0.5f);
    engine.Run(31);
    EXPECT_EQ(b->CurrentSelectionState(), SelectionState::Disabled);
    EXPECT_EQ(target->RendererColor(), colors.disabled);
    EXPECT_FLOAT_EQ(target->DrawColor().a, colors.disabled.a * 0.5f);
}
