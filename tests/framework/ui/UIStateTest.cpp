/*
 * Checks how UI elements, states, menus and alerts move between hidden and shown, frame by frame.
 * The probe elements have a hold flag that keeps a transition open, and they count completed shows
 * and hides, so a test can stop midway and look at the state in between. A UIManager built from
 * states decides which one is current, and selection, input bindings and button interactivity
 * follow from how far its show or hide has come. Most checks depend on whether a frame has run
 * since the call.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationProperties.h"
#include "engine/core/Log.h"
#include "framework/calyx/input/InputConsts.h"
#include "framework/calyx/ui/Alert.h"
#include "framework/calyx/ui/UIAnimator.h"
#include "tests/framework/ui/UiFixture.h"

namespace calyx::uitest {
namespace {

namespace Action = InputConsts::Action;
using engine::Key;

class Transitions : public UiFixture {};

TEST_F(Transitions, ShowAndHideCompleteOnlyWhenTheirConditionsClear) {
    auto* e = MakeElement<ProbeBase>("Panel");
    e->GetGameObject()->SetActive(false);

    // Holding keeps the show's condition unmet, so the element is visible but its completion count
    // stays at 0 for as long as the test likes.
    e->hold = true;
    e->Show();
    EXPECT_TRUE(e->IsShown());
    EXPECT_TRUE(e->IsShowing());
    Frames(5);
    EXPECT_TRUE(e->IsShowing());
    EXPECT_EQ(e->shown, 0);
    // If this call started a second show, the completion count below would end at 2 instead of 1.
    e->Show();  // ignored while showing
    e->hold = false;
    Frame();
    EXPECT_FALSE(e->IsInTransition());
    EXPECT_EQ(e->shown, 1);
    EXPECT_EQ(e->WaitingConditionCount(), 0u);

    e->hold = true;
    e->Hide();
    Frames(3);
    EXPECT_TRUE(e->IsHiding());
    EXPECT_TRUE(e->IsShown());  // the root goes off only at the end
    e->hold = false;
    Frame();
    EXPECT_FALSE(e->IsShown());
    EXPECT_EQ(e->hidden, 1);
    EXPECT_FALSE(e->IsHiding());
}

TEST_F(Transitions, HideDuringAShowCancelsItAndEndsHidden) {
    auto* e = MakeElement<ProbeBase>("Panel");
    e->GetGameObject()->SetActive(false);
    e->hold = true;
    e->Show();
    Frames(2);
    // Released before Hide so that the hide itself is free to finish. The cancelled show leaves no
    // condition behind and must not report completion later, hence shown stays 0.
    e->hold = false;
    e->Hide();
    EXPECT_FALSE(e->IsShowing());
    EXPECT_TRUE(e->IsHiding());
    EXPECT_EQ(e->WaitingConditionCount(), 1u);  // only the hide's own
    Frames(2);
    EXPECT_FALSE(e->IsShown());
    EXPECT_EQ(e->shown, 0);
    EXPECT_EQ(e->hidden, 1);
}

TEST_F(Transitions, ShowIsIgnoredOnAnInactiveElementWithAnotherRoot) {
    engine::GameObject* holder = MakeObject("Holder");
    // The root is a child of the element's own object, so switching it on could not make it
    // visible while the holder is off. Elsewhere an inactive element can be shown because it is
    // its own root.
    engine::GameObject* root = MakeObject("Root", holder->GetComponent<engine::RectTransform>());
    auto* e = holder->AddComponent<ProbeBase>();
    e->SetRoot(root);
    root->SetActive(false);
    holder->SetActive(false);
    e->Show();
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_FALSE(e->IsShowing());
    holder->SetActive(true);
    e->Show();
    Frame();
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_EQ(e->shown, 1);
}

TEST_F(Transitions, AMenuWaitsForEverySubElementAndKeepsItsButtonsOffUntilThen) {
    auto* menu = MakeElement<ProbeMenu>("Menu");
    auto* a = MakeElement<ProbeBase>("A", menu);
    auto* b = MakeElement<ProbeBase>("B", menu);
    UIBaseSelectable* button = MakeButton("Play", menu);
    menu->AddBaseElement(a);
    menu->AddBaseElement(b);
    menu->AddSelectableElement(button);
    menu->GetGameObject()->SetActive(false);
    Frame();

    // The menu's own hold stays off, so what keeps it showing is its two sub-elements. Showing the
    // menu starts theirs.
    a->hold = b->hold = true;
    menu->Show();
    Frames(2);
    EXPECT_FALSE(button->Button()->Interactable());
    a->hold = false;
    // A finishes on its own while B is still held: one completed sub-element must neither complete
    // the menu nor enable the button.
    Frames(2);
    EXPECT_EQ(a->shown, 1);
    EXPECT_TRUE(menu->IsShowing());
    EXPECT_FALSE(button->Button()->Interactable());
    b->hold = false;
    Frames(2);
    EXPECT_EQ(menu->shown, 1);
    EXPECT_TRUE(button->Button()->Interactable());

    menu->Hide();
    EXPECT_FALSE(button->Button()->Interactable());  // off from the start of the hide
    Frames(3);
    EXPECT_FALSE(menu->IsShown());
    EXPECT_EQ(a->hidden, 1);
    EXPECT_EQ(b->hidden, 1);
}

TEST_F(Transitions, TheInClipAndSlidesHoldTheShow) {
    auto* e = MakeElement<ProbeBase>("Panel");
    auto* anim = e->GetGameObject()->AddComponent<engine::Animation>();
    auto clip = std::make_shared<engine::AnimationClip>("In");
    // A half-second clip is 30 frames at 60 a second, so the show is still running after 20 and
    // over after 35.
    clip->SetCurve("", engine::AnimProperty::LocalScaleX, engine::AnimationCurve::Linear(0, 0, 0.5f, 1));
    anim->AddClip(clip);
    auto* animator = e->GetGameObject()->AddComponent<UIAnimator>();
    animator->m_oAnimator = anim;
    animator->m_aAnimationIn = "In";
    e->SetAnimator(animator);
    e->GetGameObject()->SetActive(false);

    e->Show();
    Frames(20);  // 1/3 s of a 1/2 s clip
    EXPECT_TRUE(e->IsShowing());
    Frames(15);
    EXPECT_FALSE(e->IsShowing());
    EXPECT_EQ(e->shown, 1);

    // Without an out clip the animator switches the element off at once; that ends the hide.
    e->Hide();
    EXPECT_FALSE(e->IsShown());
    EXPECT_EQ(e->hidden, 1);

    e->Show();
    Frames(35);
    ASSERT_EQ(e->shown, 2);
    // With this on, Hide would finish within the call, as above, and leave no transition for the
    // slide to hold.
    animator->m_bDeactivateAfterOut = false;
    // A slide started during the hide holds it until the slide ends.
    e->Hide();
    engine::GameObject* moving = e->GetGameObject();
    // The curve lasts 0.25 s, or 15 frames, so the hide is still open after 10 and finished after
    // 20, with the panel left at the curve's end value of 100.
    e->WaitAnimVertical(moving, engine::AnimationCurve::Linear(0, 0, 0.25f, 100), false);
    Frames(10);
    EXPECT_TRUE(e->IsHiding());
    Frames(10);
    EXPECT_FALSE(e->IsShown());
    EXPECT_EQ(e->hidden, 2);
    EXPECT_FLOAT_EQ(moving->GetComponent<engine::RectTransform>()->AnchoredPosition().y, 100);
}

TEST_F(Transitions, ASlideWithoutItsHostDoesNotHoldTheTransition) {
    auto* e = MakeElement<ProbeBase>("Panel");
    e->GetGameObject()->SetActive(false);
    engine::Engine& en = m_engine;
    // The slides are run by this object. The frame that follows lets the destruction take effect,
    // after which Instance() gives null.
    en.Destroy(UIUtilities::Instance()->GetGameObject());
    Frame();
    ASSERT_EQ(UIUtilities::Instance(), nullptr);
    e->Show();
    e->WaitAnimHorizzontal(e->GetGameObject(), engine::AnimationCurve::Linear(0, 0, 1, 50));
    // With a host, the one-second slide would hold the show for about 60 frames. Without one, two
    // frames must be enough.
    Frames(2);
    EXPECT_EQ(e->shown, 1);
}

class States : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        a = MakeElement<ProbeState>("A");
        b = MakeElement<ProbeState>("B");
        // Building the manager hands itself to both states and hides them, so each test starts
        // with nothing shown.
        manager = MakeManager({a, b});
    }
    ProbeState* a = nullptr;
    ProbeState* b = nullptr;
    UIManager* manager = nullptr;
};

TEST_F(States, StatesStartHiddenAndChangeStateSwapsAtOnce) {
    EXPECT_FALSE(a->IsShown());
    EXPECT_FALSE(b->IsShown());
    EXPECT_EQ(a->GetUIManager(), manager);

    manager->ChangeState(a);
    Frame();
    // The previous state must stay null: recording a as its own predecessor would make a later
    // restore pointless.
    manager->ChangeState(a);  // the current state: nothing
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_EQ(manager->PreviousState(), nullptr);

    // Holding a's hide open proves that b does not wait for it. The manager already reports b as
    // current while a is still on its way out.
    a->hold = true;
    manager->ChangeState(b);
    EXPECT_TRUE(a->IsHiding());
    EXPECT_TRUE(b->IsShowing());  // both at the same time
    EXPECT_EQ(manager->CurrentState(), b);
    EXPECT_EQ(manager->PreviousState(), a);
    Frame();
    EXPECT_EQ(b->shown, 1);
    a->hold = false;
    Frame();
    EXPECT_FALSE(a->IsShown());

    // A restore is an ordinary change of state, so current and previous swap places, and b is now
    // the one to go back to.
    manager->RestorePreviousState();
    Frame();
    EXPECT_EQ(manager->CurrentState(), a);
    EXPECT_EQ(manager->PreviousState(), b);
    EXPECT_TRUE(a->IsShown());
    EXPECT_FALSE(b->IsShown());
}

TEST_F(States, ChangeStateAsyncShowsTheNextOnlyAfterTheHide) {
    manager->ChangeState(a);
    Frame();
    // With the hide held, the async change must stay pending: a remains current and b is not even
    // switched on until the hold is released.
    a->hold = true;
    manager->ChangeStateAsync(b);
    Frames(4);
    EXPECT_TRUE(a->IsHiding());
    EXPECT_FALSE(b->IsShown());
    EXPECT_EQ(manager->CurrentState(), a);
    a->hold = false;
    Frames(3);
    EXPECT_FALSE(a->IsShown());
    EXPECT_EQ(manager->CurrentState(), b);
    EXPECT_EQ(manager->PreviousState(), a);
    EXPECT_EQ(b->shown, 1);

    // Asking for the current state hides and re-shows it.
    manager->ChangeStateAsync(b);
    Frames(5);
    EXPECT_EQ(b->hidden, 1);
    EXPECT_EQ(b->shown, 2);
    EXPECT_TRUE(b->IsShown());
    EXPECT_EQ(manager->PreviousState(), b);

    // The previous state is read when the call is made.
    manager->RestorePreviousStateAsync();
    manager->ChangeState(a);
    Frames(5);
    EXPECT_EQ(manager->CurrentState(), b);
}

class Selection : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        state = MakeElement<ProbeState>("Screen");
        left = MakeButton("Left", state, {-300, 0});
        right = MakeButton("Right", state, {300, 0});
        state->AddSelectableElement(left);
        state->AddSelectableElement(right);
        engine::Navigation nav;
        nav.selectOnRight = right->Button();
        left->Button()->SetNavigation(nav);
        // Cleared so that the right button does not also inherit a link to itself on its right
        // side.
        nav = {};
        nav.selectOnLeft = left->Button();
        right->Button()->SetNavigation(nav);
        // This is the button chosen for a controller when the state has no remembered selection.
        state->m_kInitialSelection = left;
        right->Button()->OnClick.Subscribe([this] { ++rightClicks; });
        manager = MakeManager({state});
    }
    ProbeState* state = nullptr;
    UIBaseSelectable* left = nullptr;
    UIBaseSelectable* right = nullptr;
    UIManager* manager = nullptr;
    int rightClicks = 0;
};

TEST_F(Selection, OnlyAControllerShowsASelection) {
    manager->ChangeState(state);
    Frames(2);
    EXPECT_EQ(Selected(), nullptr);  // touch play: nothing highlighted

    ConnectPad(true);
    EXPECT_EQ(Selected(), left->GetGameObject());
    // Moves away from the initial selection, so that reconnecting below can tell a remembered
    // button from the initial one.
    Frame(engine::GamepadButtonEvent{0, engine::GamepadButton::DPadRight, true});
    EXPECT_EQ(Selected(), right->GetGameObject());

    ConnectPad(false);
    EXPECT_EQ(Selected(), nullptr);
    ConnectPad(true);  // the selection the controller left behind comes back
    EXPECT_EQ(Selected(), right->GetGameObject());

    manager->ChangeState(nullptr);
    EXPECT_EQ(Selected(), nullptr);
}

TEST_F(Selection, AControllerShowsTheInitialSelectionWhenTheShowCompletes) {
    ConnectPad(true);
    manager->ChangeState(state);
    EXPECT_EQ(Selected(), nullptr);  // buttons are not live yet
    Frame();
    EXPECT_EQ(Selected(), left->GetGameObject());
}

TEST_F(Selection, KeysAndPadMoveAndPressTheSelection) {
    ConnectPad(true);
    manager->ChangeState(state);
    Frame();
    // The call finds the fixture's helper, while the Key before the double colon can only name a
    // type, so the two can share a name.
    Key(Key::Right);
    EXPECT_EQ(Selected(), right->GetGameObject());
    Key(Key::Enter);
    EXPECT_EQ(rightClicks, 1);
    // Enter and the pad's A button both press whatever is selected, so the same click counter goes
    // up for each.
    Frame(engine::GamepadButtonEvent{0, engine::GamepadButton::A, true});
    EXPECT_EQ(rightClicks, 2);
    Key(Key::Left);
    EXPECT_EQ(Selected(), left->GetGameObject());
}

TEST_F(Selection, AControllerMenuNeverLosesItsSelectionButTouchPlayDoes) {
    ConnectPad(true);
    manager->ChangeState(state);
    Frames(2);
    // The restore happens on a following frame, not inside the call, so a frame has to run before
    // the check.
    Events().SetSelectedGameObject(nullptr);  // a tap on empty space
    Frame();
    EXPECT_EQ(Selected(), left->GetGameObject());

    state->m_bPreventDeselection = false;
    Events().SetSelectedGameObject(nullptr);
    Frames(2);
    EXPECT_EQ(Selected(), nullptr);

    // The flag is back on, so the lack of a controller is now the one reason the selection is not
    // restored.
    state->m_bPreventDeselection = true;
    ConnectPad(false);
    // Something has to be selected first, or clearing it would change nothing and the check would
    // prove little.
    Events().SetSelectedGameObject(left->SelectionObject());
    Events().SetSelectedGameObject(nullptr);
    Frames(2);
    EXPECT_EQ(Selected(), nullptr);
}

TEST_F(Selection, ANewScreenDoesNotGetTheOldScreensButtonBack) {
    ConnectPad(true);
    auto* other = MakeElement<ProbeState>("Other");
    // The manager was built before this state existed, so the state is attached to it by hand.
    other->Init(manager);
    manager->ChangeState(state);
    Frames(2);
    ASSERT_EQ(Selected(), left->GetGameObject());
    // The old screen's guard against deselection must not act here, or left would be selected on a
    // screen that is hidden. The extra frames give it time to do so.
    manager->ChangeState(other);  // nothing to select there
    Frames(3);
    EXPECT_EQ(Selected(), nullptr);
}

TEST_F(Selection, UpdateSelection) {
    manager->ChangeState(state);
    Frames(2);
    // Without a controller nothing is highlighted, but the remembered button must replace the
    // initial one, so connecting selects right instead of left.
    state->UpdateSelection(right);  // without a controller it is only remembered
    EXPECT_EQ(Selected(), nullptr);
    ConnectPad(true);
    EXPECT_EQ(Selected(), right->GetGameObject());

    engine::LogCapture log;
    // Selecting the same button twice is harmless: it logs a warning and leaves the selection
    // alone, whereas null clears it.
    state->UpdateSelection(right);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Trying to select the currently selected obj: Right"));
    EXPECT_EQ(Selected(), right->GetGameObject());
    state->UpdateSelection(nullptr);
    EXPECT_EQ(Selected(), nullptr);
}

class Bindings : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        menu = MakeElement<ProbeMenu>("Menu");
        // Added once, before the first show. The menu registers and unregisters it with each show
        // and hide, so the tests count presses of Escape to see whether it is live.
        menu->AddInputBinding([this](const engine::InputActionEventData&) { ++cancels; },
                              engine::InputActionEventType::ButtonJustPressed, Action::UICancel);
        menu->GetGameObject()->SetActive(false);
    }
    ProbeMenu* menu = nullptr;
    int cancels = 0;
};

TEST_F(Bindings, LiveOnlyBetweenShowCompletedAndHideStart) {
    menu->hold = true;
    menu->Show();
    Key(Key::Escape);
    EXPECT_EQ(cancels, 0);  // still showing
    menu->hold = false;
    Frame();
    ASSERT_EQ(menu->shown, 1);
    Key(Key::Escape);
    EXPECT_EQ(cancels, 1);

    // The hold keeps the menu visible, so the press is ignored because the hide has started, not
    // because the menu is already off.
    menu->hold = true;
    menu->Hide();
    Key(Key::Escape);
    EXPECT_EQ(cancels, 1);  // hiding: visible but no longer live
    EXPECT_EQ(menu->RegisteredBindingCount(), 0);
}

TEST_F(Bindings, ShowingAgainOrSwitchingOffNeverDoublesOrLeaksThem) {
    menu->Show();
    Frame();
    menu->Show();  // again while shown
    Frames(2);
    // A binding registered twice would count this single press as two.
    Key(Key::Escape);
    EXPECT_EQ(cancels, 1);

    // Switched off without a hide: nothing stays bound.
    menu->GetGameObject()->SetActive(false);
    Key(Key::Escape);
    EXPECT_EQ(cancels, 1);
    menu->Show();
    Frames(2);
    Key(Key::Escape);
    EXPECT_EQ(cancels, 2);
}

class Alerts : public UiFixture {};

TEST_F(Alerts, EachShowAnswersWithItsOwnCallbackOnce) {
    engine::GameObject* go = MakeObject("Alert");
    UIBaseSelectable* leftEl = MakeButton("LeftButton", go->GetComponent<engine::RectTransform>(), {-150, 0});
    UIBaseSelectable* rightEl = MakeButton("RightButton", go->GetComponent<engine::RectTransform>(), {150, 0});
    auto* leftFx = leftEl->GetGameObject()->AddComponent<ButtonEffects>();
    auto* rightFx = rightEl->GetGameObject()->AddComponent<ButtonEffects>();
    go->SetActive(false);
    auto* alert = go->AddComponent<Alert>();
    // The order matters: index 0 is the left button and index 1 the right one, which a one-button
    // alert switches off.
    alert->m_akButtons = {engine::Ref<ButtonEffects>(leftFx), engine::Ref<ButtonEffects>(rightFx)};
    go->SetActive(true);  // created now: it deactivates itself
    EXPECT_FALSE(go->ActiveSelf());

    int first = 0, second = 0;
    alert->ShowOneButton("Offline", [&] { ++first; });
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_FALSE(rightEl->GetGameObject()->ActiveSelf());
    // As in a menu, the button is visible at once but becomes interactable when the show
    // completes, one frame later.
    EXPECT_FALSE(leftEl->Button()->Interactable());
    Frame();
    EXPECT_TRUE(leftEl->Button()->Interactable());
    alert->OnLeftClick();
    alert->OnLeftClick();  // the hide has begun: the callback is spent
    EXPECT_EQ(first, 1);
    Frames(2);
    EXPECT_FALSE(go->ActiveSelf());

    alert->ShowTwoButtons("Retry?", [&] { ++second; }, [&] { first += 10; });
    Frame();
    EXPECT_TRUE(rightEl->GetGameObject()->ActiveSelf());
    // The left button must run the new left callback alone: first would be 2 if the old callback
    // were still attached, and 11 if the right one ran.
    alert->OnLeftClick();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace calyx::uitest
