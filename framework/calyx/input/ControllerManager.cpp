#include "framework/calyx/input/ControllerManager.h"

#include "engine/core/Engine.h"

namespace calyx {

ControllerManager* ControllerManager::ms_kInstance = nullptr;
engine::Event<bool> ControllerManager::OnControllersChanged;

ControllerManager::~ControllerManager() {
    if (ms_kInstance == this) ms_kInstance = nullptr;
}

void ControllerManager::ResetForTests() {
    ms_kInstance = nullptr;
    OnControllersChanged.Clear();
}

void ControllerManager::OnCreate() {
    if (ms_kInstance && ms_kInstance != this) {
        // The first manager serves the whole process.
        GetEngine().Destroy(this);
        return;
    }
    ms_kInstance = this;
    m_kPlayer = GetEngine().Services().Get<engine::InputMapper>().GetPlayer(engine::InputMapper::kPlayer0);
}

void ControllerManager::OnEnable() {
    if (ms_kInstance != this || !m_kPlayer) return;
    m_iAddedToken = m_kPlayer->ControllerAdded.Subscribe([this](int pad) { OnControllerAdded(pad); });
    m_iRemovedToken = m_kPlayer->ControllerRemoved.Subscribe([this](int pad) { OnControllerRemoved(pad); });
}

void ControllerManager::OnDisable() {
    if (!m_kPlayer) return;
    if (m_iAddedToken) m_kPlayer->ControllerAdded.Unsubscribe(m_iAddedToken);
    if (m_iRemovedToken) m_kPlayer->ControllerRemoved.Unsubscribe(m_iRemovedToken);
    m_iAddedToken = m_iRemovedToken = 0;
}

void ControllerManager::OnDestroy() {
    if (ms_kInstance == this) ms_kInstance = nullptr;
}

void ControllerManager::OnControllerAdded(int) { OnControllersChanged.Raise(HasController()); }
void ControllerManager::OnControllerRemoved(int) { OnControllersChanged.Raise(HasController()); }

engine::InputPlayer* ControllerManager::Player() { return ms_kInstance ? ms_kInstance->m_kPlayer : nullptr; }

bool ControllerManager::HasController() {
    engine::InputPlayer* p = Player();
    return p && p->JoystickCount() > 0;
}

void ControllerManager::PushControllerMap(int iCategory) {
    if (!Player()) return;
    ms_kInstance->m_iPreviousControllerMapCategory = ms_kInstance->m_iCurrentControllerMapCategory;
    SwitchToControllerMap(iCategory);
}

void ControllerManager::PopControllerMap() {
    if (!Player()) return;
    if (ms_kInstance->m_iPreviousControllerMapCategory >= 0)
        SwitchToControllerMap(ms_kInstance->m_iPreviousControllerMapCategory);
}

void ControllerManager::SwitchToControllerMap(int iCategory) {
    engine::InputPlayer* p = Player();
    if (!p || ms_kInstance->m_iCurrentControllerMapCategory == iCategory) return;
    for (engine::ControllerMap& map : p->Maps()) map.SetEnabled(map.CategoryId() == iCategory);
    ms_kInstance->m_iCurrentControllerMapCategory = iCategory;
}

void ControllerManager::EnableControllerMap(int iCategory) {
    if (engine::InputPlayer* p = Player()) p->SetMapsEnabled(true, iCategory);
}
void ControllerManager::DisableControllerMap(int iCategory) {
    if (engine::InputPlayer* p = Player()) p->SetMapsEnabled(false, iCategory);
}
void ControllerManager::ActivateInput() {
    if (engine::InputPlayer* p = Player()) p->SetMapsEnabled(true);
}
void ControllerManager::DeactivateInput() {
    if (engine::InputPlayer* p = Player()) p->SetMapsEnabled(false);
}

ControllerManager::Token ControllerManager::AddInputEventDelegate(Callback fnCallback, engine::InputActionEventType eType,
                                                                  int iAction, const void* owner) {
    engine::InputPlayer* p = Player();
    return p ? p->AddInputEventDelegate(std::move(fnCallback), eType, iAction, owner) : 0;
}
void ControllerManager::RemoveInputEventDelegate(Token token) {
    if (engine::InputPlayer* p = Player()) p->RemoveInputEventDelegate(token);
}
void ControllerManager::RemoveInputEventDelegate(const void* owner) {
    if (engine::InputPlayer* p = Player()) p->RemoveInputEventDelegates(owner);
}

float ControllerManager::GetAxis(int iAction) {
    engine::InputPlayer* p = Player();
    return p ? p->GetAxis(iAction) : 0.0f;
}
engine::Vector2 ControllerManager::GetAxis2D(int iActionX, int iActionY) {
    engine::InputPlayer* p = Player();
    return p ? engine::Vector2{p->GetAxis(iActionX), p->GetAxis(iActionY)} : engine::Vector2{};
}
bool ControllerManager::GetButtonDown(int iAction) {
    engine::InputPlayer* p = Player();
    return p && p->GetButtonDown(iAction);
}
bool ControllerManager::AnyActionActive() {
    engine::InputPlayer* p = Player();
    return p && p->AnyActive();
}
bool ControllerManager::GetButton(int iAction) {
    engine::InputPlayer* p = Player();
    return p && p->GetButton(iAction);
}
bool ControllerManager::GetButtonUp(int iAction) {
    engine::InputPlayer* p = Player();
    return p && p->GetButtonUp(iAction);
}
bool ControllerManager::GetNegativeButton(int iAction) {
    engine::InputPlayer* p = Player();
    return p && p->GetNegativeButton(iAction);
}
bool ControllerManager::IsAxisInActiveZone(int iActionX, int iActionY) {
    engine::InputPlayer* p = Player();
    if (!p) return false;
    return p->GetButton(iActionX) || p->GetButton(iActionY) || p->GetNegativeButton(iActionX) ||
           p->GetNegativeButton(iActionY);
}
int ControllerManager::CurrentControllerMapCategory() {
    return ms_kInstance ? ms_kInstance->m_iCurrentControllerMapCategory : -1;
}
int ControllerManager::PlayerId() {
    engine::InputPlayer* p = Player();
    return p ? p->Id() : 0;
}

}  // namespace calyx
