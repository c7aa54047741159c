#pragma once
// The tutorials of the level, placed in its record: at the start of their wave (after their
// delay, for the upgrade and ring tutorials) one holds the match in the tactical pause,
// blocks the HUD's other commands, marks itself in the profile (which unlocks upgrading and
// selling, or turning rings) and points at what to do until the player has done it on the
// taught slot: place a tower, upgrade it, or finish a ring turn.

#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/core/BaseGameplayManager.h"
#include "game/core/LevelData.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace duskmere {

class BaseTower;
class Circle;
class Slot;
class UIGameplayState;

class TutorialManager : public BaseGameplayManager {
public:
    bool IsTutorialActive() const { return m_iActive >= 0; }
    // The tutorial showing, INVALID when none.
    eTutorial ActiveTutorial() const;
    // The slot the showing tutorial teaches, or null.
    Slot* TaughtSlot() const { return m_kSlot.Get(); }

    engine::Ref<UIGameplayState> m_kUIGameplayState;
    engine::Ref<engine::Text> m_tHint;
    engine::Ref<engine::Image> m_imgHand;
    // A pulsing light under the hand, on the taught slot: the "glowing slot" of the hint.
    engine::Ref<engine::Image> m_imgGlow;

    void ActivateTutorial(int iIndex);
    void DeactivateTutorial();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnMatchStart() override;
    void OnMatchEnd(bool bSuccess) override;

private:
    struct Entry {
        LevelTutorialData kData;
        float fDelayLeft = -1;  // counting down while >= 0
        bool bDone = false;
    };
    void Subscribe(bool bOn);
    void OnWaveStarted(int iWave);
    void OnTowerPlaced(BaseTower* kTower, Slot* kSlot);
    void OnTowerUpgrade(BaseTower* kTower);
    void OnRotationFinished(Circle* kCircle, float fValue);
    Slot* FindSlot(const LevelTutorialData& d) const;
    bool CanBeDone(const LevelTutorialData& d) const;
    void PlaceHand();
    // The button to press in the menu open on the lesson's slot (the first tower to build,
    // or the upgrade), or null while no such menu is open.
    static const engine::RectTransform* MenuTarget(const UIGameplayState& kHud, const Slot& kSlot, eTutorial e);

    std::vector<Entry> m_akTutorials;
    int m_iActive = -1;
    engine::Ref<Slot> m_kSlot;
    bool m_bSubscribed = false;
    float m_fHandTime = 0;
};

}  // namespace duskmere
