// The power-up framework: one run at a time, the timed run on scaled time through pauses,
// the rings held during a run, and the launched / finished events in their frames.

#include "game/towers/PowerUpManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/towers/BasePowerUp.h"
#include "tests/game/rings/RingFixture.h"

namespace duskmere {
namespace {

using S = eCircleStatus;

class ProbePowerUp : public BasePowerUp {
public:
    std::string m_sLog;
    void Pause() override { m_sLog += "pause "; }
    void Resume() override { m_sLog += "resume "; }
    void Launch() override {
        m_sLog += "launch ";
        BasePowerUp::Launch();
    }
    void LaunchCompleted() override {
        m_sLog += "completed ";
        BasePowerUp::LaunchCompleted();
    }
    engine::RoutineHandle Wait(float f, Callback fn) { return WaitAndCallback(f, std::move(fn)); }
};

class PowerUps : public test::RingFixture {
protected:
    void SetUp() override {
        RingFixture::SetUp();
        LoadBoard();
        if (HasFatalFailure()) return;
        m_kA = MakePowerUp(ePowerUpType::Freeze, 1.0f);
        m_kB = MakePowerUp(ePowerUpType::Fart, 0.5f);
        // Inactive until its list is authored, as a scene object would be.
        engine::GameObject* o = m_engine->CreateGameObject("PowerUpManager");
        o->SetActive(false);
        m_kManager = o->AddComponent<PowerUpManager>();
        m_kManager->m_aoPowerUps[static_cast<std::size_t>(ePowerUpType::Freeze)] = m_kA;
        m_kGm->SetPowerUpManager(m_kManager);
        o->SetActive(true);
        m_kManager->OnPowerUpLaunched.Subscribe([this] { Note("launched"); });
        m_kManager->OnPowerUpFinished.Subscribe([this] { Note("finished"); });
    }
    ProbePowerUp* MakePowerUp(ePowerUpType e, float fDuration) {
        // Authored before it is created, as a template would be.
        engine::GameObject* o = m_engine->CreateGameObject(std::string(ToString(e)));
        o->SetActive(false);
        auto* p = o->AddComponent<ProbePowerUp>();
        p->m_ePowerUpType = e;
        p->m_fPowerUpDuration = fDuration;
        o->SetActive(true);
        return p;
    }
    // An event with its frame and what the manager and the power-up showed at that moment.
    void Note(const std::string& s) {
        const BasePowerUp* p = m_kManager->ActivePowerUp();
        m_asEvents.push_back(s + "@" + std::to_string(m_engine->FrameCount()) +
                             (p ? " active:" + std::string(ToString(p->m_ePowerUpType)) : " none") +
                             (p && p->IsActive() ? " running" : ""));
    }
    // Steps until the power-up's run ended; the frame it ended in.
    int StepUntilCompleted(const BasePowerUp* p) {
        for (int i = 0; i < 1000 && p->IsActive(); ++i) Frame();
        return m_engine->FrameCount();
    }

    PowerUpManager* m_kManager = nullptr;
    ProbePowerUp* m_kA = nullptr;
    ProbePowerUp* m_kB = nullptr;
    std::vector<std::string> m_asEvents;
};

TEST_F(PowerUps, TheListIsInitialisedWithTheControllerBeforeAnyLaunch) {
    EXPECT_EQ(m_kA->GameplayManager(), m_kGm);
    EXPECT_EQ(m_kA->PowerUpManager(), m_kManager);
    EXPECT_EQ(m_kManager->GetPowerUp(ePowerUpType::Freeze), m_kA);
    EXPECT_EQ(m_kManager->GetPowerUp(ePowerUpType::Rewind), nullptr);
    EXPECT_EQ(m_kManager->GetPowerUp(ePowerUpType::INVALID), nullptr);
    ASSERT_NE(m_kA->PowerUpData(), nullptr);
    EXPECT_EQ(m_kA->PowerUpData()->PowerUpType(), ePowerUpType::Freeze);
    // One outside the list gets the controller on its first launch.
    EXPECT_FALSE(m_kB->IsInitialized());
    m_kManager->PowerUpLaunch(m_kB);
    EXPECT_EQ(m_kB->GameplayManager(), m_kGm);
}

TEST_F(PowerUps, FinishedComesTheFrameAfterTheRunEndsWhileActivePowerUpStillNamesIt) {
    const int iStart = m_engine->FrameCount();
    m_kManager->PowerUpLaunch(m_kA);
    ASSERT_EQ(m_asEvents.size(), 1u);
    EXPECT_EQ(m_asEvents[0], "launched@" + std::to_string(iStart) + " active:Freeze running");
    EXPECT_TRUE(m_kManager->HasActivePowerUp());

    const int iEnded = StepUntilCompleted(m_kA);
    EXPECT_NEAR(iEnded - iStart, 60, 1);  // one second of scaled time
    EXPECT_EQ(m_asEvents.size(), 1u);
    EXPECT_EQ(m_kManager->ActivePowerUp(), m_kA);
    Frame();
    ASSERT_EQ(m_asEvents.size(), 2u);
    EXPECT_EQ(m_asEvents[1], "finished@" + std::to_string(iEnded + 1) + " active:Freeze");
    EXPECT_FALSE(m_kManager->HasActivePowerUp());
    EXPECT_EQ(m_kA->m_sLog, "launch completed ");
}

TEST_F(PowerUps, ASecondLaunchDuringARunChangesNothingAndRaisesNothing) {
    m_kManager->PowerUpLaunch(m_kA);
    Frames(10);
    m_kManager->PowerUpLaunch(m_kB);
    m_kManager->PowerUpLaunch(m_kA);
    EXPECT_EQ(m_kManager->ActivePowerUp(), m_kA);
    EXPECT_FALSE(m_kB->IsActive());
    EXPECT_EQ(m_kB->m_sLog, "");
    EXPECT_EQ(m_kA->m_sLog, "launch ");
    EXPECT_EQ(m_asEvents.size(), 1u);
    StepUntilCompleted(m_kA);
    Frame();
    EXPECT_EQ(m_asEvents.size(), 2u);
    // Dropped, not queued: the manager is idle now and takes the next request.
    Frames(5);
    EXPECT_FALSE(m_kB->IsActive());
    m_kManager->PowerUpLaunch(m_kB);
    EXPECT_EQ(m_kManager->ActivePowerUp(), m_kB);
    EXPECT_EQ(m_asEvents.size(), 3u);
}

TEST_F(PowerUps, TheRingsIgnoreTouchesDuringARunAndTakeThemAfter) {
    Circle* ring = Ring(1);
    MouseDownAt(Pixel(2.5f, 90));
    ASSERT_EQ(ring->CircleStatus, S::TOUCHING);
    // The launch lets go of the held ring.
    m_kManager->PowerUpLaunch(m_kA);
    EXPECT_EQ(ring->CircleStatus, S::ACTIVE);
    EXPECT_FALSE(m_kCircles->IsCheckingInput());
    MouseUp();
    MouseDownAt(Pixel(2.5f, 90));
    MouseTo(Pixel(2.5f, 60));
    EXPECT_EQ(ring->CircleStatus, S::ACTIVE);
    MouseUp();
    StepUntilCompleted(m_kA);
    EXPECT_TRUE(m_kCircles->IsCheckingInput());
    MouseDownAt(Pixel(2.5f, 90));
    EXPECT_EQ(ring->CircleStatus, S::TOUCHING);
    MouseUp();
}

// The run's end does not hand the rings back under the menu pause (a turn would replace
// that pause and free the battle behind the menu) nor after the match ended.
TEST_F(PowerUps, ARunEndingUnderTheMenuPauseOrAfterTheMatchLeavesTheRingsAlone) {
    m_kManager->PowerUpLaunch(m_kA);
    m_kGm->Pause(eGameplayPauses::Pause);
    StepUntilCompleted(m_kA);
    EXPECT_FALSE(m_kCircles->IsCheckingInput());
    m_kGm->Resume(eGameplayPauses::Pause);
    EXPECT_TRUE(m_kCircles->IsCheckingInput());

    Frame();
    m_kManager->PowerUpLaunch(m_kA);
    m_kGm->GameOver();
    StepUntilCompleted(m_kA);
    EXPECT_FALSE(m_kCircles->IsCheckingInput());
}

TEST_F(PowerUps, TheRunGoesOnThroughAPauseButThePauseAwareWaitStandsStill) {
    int iCalled = -1;
    m_kManager->PowerUpLaunch(m_kA);
    m_kA->Wait(0.5f, [&] { iCalled = m_engine->FrameCount(); });
    const int iStart = m_engine->FrameCount();
    Frames(10);
    m_kGm->Pause(eGameplayPauses::Tactic);
    const int iEnded = StepUntilCompleted(m_kA);
    EXPECT_NEAR(iEnded - iStart, 60, 1);
    Frame();
    EXPECT_FALSE(m_kManager->HasActivePowerUp());
    EXPECT_EQ(iCalled, -1);
    const int iResumed = m_engine->FrameCount();
    m_kGm->Resume(eGameplayPauses::Tactic);
    // Pause and resume reach the power-up only while it runs.
    EXPECT_EQ(m_kA->m_sLog, "launch pause completed ");
    Frames(40);
    // 10 frames counted before the pause, 20 more after it: half a second unpaused.
    EXPECT_NEAR(iCalled - iResumed, 20, 1);
}

}  // namespace
}  // namespace duskmere
