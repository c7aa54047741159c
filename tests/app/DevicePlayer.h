#pragma once
// A player that plays a match with one input device only, as a person would: it looks at the
// screens the way they are laid out (button rectangles, slots through the camera) and acts
// only through that device's events: mouse moves and clicks, key presses, or a game
// controller's connection, buttons and sticks. Recorded on the way in, its run is a plain
// input recording that `--replay` plays back.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/math/Math.h"
#include "game/bots/IBot.h"

namespace duskmere {

class Slot;

namespace test {

enum class eDevice { Mouse, Keyboard, Pad };

class DevicePlayer : public IBot {
public:
    explicit DevicePlayer(eDevice eWith) : m_eDevice(eWith) {}
    std::string_view Name() const override { return "device"; }
    bool PressesPlayItself() const override { return true; }
    void Step(BotContext& kContext) override;

private:
    // The device's own gestures, each released on the next frame.
    void Click(BotContext& c, engine::Vector2 vScreen);
    void Press(BotContext& c, engine::Key eKey);
    void Press(BotContext& c, engine::GamepadButton eButton);
    void ReleaseHeld(BotContext& c);
    // Logical presses, translated for the device.
    void Confirm(BotContext& c);
    void Back(BotContext& c);

    bool PlayStartScreen(BotContext& c);
    bool AnswerPopup(BotContext& c);
    void PlayMatch(BotContext& c);
    Slot* BestOpenSlot(BotContext& c) const;
    // Moves the controller highlight one step towards the slot.
    void HighlightTowards(BotContext& c, Slot* kTarget);

    eDevice m_eDevice;
    bool m_bConnected = false;
    bool m_bMouseHeld = false;
    std::vector<engine::Key> m_aeHeldKeys;
    std::vector<engine::GamepadButton> m_aeHeldButtons;
    // Slots the highlight passed on its way to the current target, to try another key.
    std::vector<const Slot*> m_akVisited;
    const Slot* m_kNavigating = nullptr;
    int m_iNextAction = 0;
};

}  // namespace test
}  // namespace duskmere
