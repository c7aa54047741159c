#pragma once
// The game's only door to the controller-mapping layer. It holds player 0, enables the
// controller maps of one category at a time (with one level of "previous" to go back to),
// registers action callbacks, answers button and axis queries and tells the UI when game
// controllers come and go. Every operation is static and acts on the first manager made;
// with none, queries answer neutral values and changes are ignored.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/input/InputMapper.h"
#include "engine/math/Math.h"

namespace calyx {

class ControllerManager : public engine::Component {
public:
    using Callback = engine::InputPlayer::Callback;
    using Token = engine::InputPlayer::Token;

    ~ControllerManager() override;

    static ControllerManager* Instance() { return ms_kInstance; }
    // Raised with HasController() when a game controller is connected or disconnected.
    static engine::Event<bool> OnControllersChanged;

    static bool HasController();
    static void PushControllerMap(int iCategory);
    static void PopControllerMap();
    static void SwitchToControllerMap(int iCategory);
    static void EnableControllerMap(int iCategory);
    static void DisableControllerMap(int iCategory);
    static void ActivateInput();
    static void DeactivateInput();
    // owner lets RemoveInputEventDelegate(owner) drop every callback it added.
    static Token AddInputEventDelegate(Callback fnCallback, engine::InputActionEventType eType, int iAction,
                                       const void* owner = nullptr);
    static void RemoveInputEventDelegate(Token token);
    static void RemoveInputEventDelegate(const void* owner);
    static float GetAxis(int iAction);
    static engine::Vector2 GetAxis2D(int iActionX, int iActionY);
    static bool GetButtonDown(int iAction);
    static bool GetButton(int iAction);
    // Whether any action of the player is held, tapped, just released or off zero.
    static bool AnyActionActive();
    static bool GetButtonUp(int iAction);
    static bool GetNegativeButton(int iAction);
    static bool IsAxisInActiveZone(int iActionX, int iActionY);
    static int CurrentControllerMapCategory();
    static int PlayerId();
    static bool IsInputActive() { return true; }
    static bool IsInitializated() { return ms_kInstance != nullptr; }

    // Forgets the first instance (tests).
    static void ResetForTests();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static engine::InputPlayer* Player();
    void OnControllerAdded(int iPad);
    void OnControllerRemoved(int iPad);

    static ControllerManager* ms_kInstance;

    engine::InputPlayer* m_kPlayer = nullptr;  // owned by the engine's mapper, which outlives us
    int m_iCurrentControllerMapCategory = -1;
    int m_iPreviousControllerMapCategory = -1;
    engine::Event<int>::Token m_iAddedToken = 0;
    engine::Event<int>::Token m_iRemovedToken = 0;
};

}  // namespace calyx
