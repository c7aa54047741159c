// The wave spawner on the match clock: lead-ins, gaps, events and their order, pauses and
// fast forward, the skip payment, slots opened by wave, first sightings in the profile.

#include "game/waves/SpawnManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/game/enemies/EnemyMatchFixture.h"

namespace duskmere {
namespace {

using test::Spawn;
using test::Wave;

// Records what the spawner raises, with the match clock and frame of each event, and compares that
// log with the schedule. Start loads a level and subscribes before the match begins, since some
// events are raised inside StartMatch. The match is then stepped, by RunMatch to the end of
// spawning or by the test itself. Names checks the order of events, Find picks one out, and
// ExpectDue compares its time with the due time.
struct Event {
    std::string sWhat;
    float fTime;  // match clock when raised
    int iFrame;
};

class Spawner : public test::EnemyMatch {
protected:
    void Start(std::vector<nlohmann::json> akWaves, float fSkipRate = 1.0f, nlohmann::json kSlots = nullptr) {
        nlohmann::json kLevel = test::EnemyLevel(1, std::move(akWaves), fSkipRate);
        // A null value leaves the level's own slot entry as it is.
        if (!kSlots.is_null()) kLevel["circleSlots"] = kSlots;
        LoadMatch(kLevel);
        if (HasFatalFailure()) return;
        // Each handler holds a copy of this function, which reads clock and frame when the event
        // is raised, not when it subscribes.
        auto add = [this](std::string s) {
            m_akEvents.push_back({std::move(s), m_kGm->GameTimer(), m_engine->FrameCount()});
        };
        m_kSpawner->OnWavePreparationStarted.Subscribe([add](int w) { add("prep" + std::to_string(w)); });
        m_kSpawner->OnWaveStarted.Subscribe([add](int w) { add("start" + std::to_string(w)); });
        m_kSpawner->OnWaveFinished.Subscribe([add](int w) { add("finish" + std::to_string(w)); });
        m_kSpawner->OnFinalWave.Subscribe([add] { add("final"); });
        m_kSpawner->OnEnemySpawn.Subscribe(
            [add](eEnemyType e, SpawnPoint*) { add("spawn:" + std::string(ToString(e))); });
        m_kSpawner->OnEnemyUnlock.Subscribe([add](eEnemyType e) { add("unlock:" + std::string(ToString(e))); });
        m_kSpawner->OnSlotUnlock.Subscribe([add](Slot*) { add("slot"); });
    }
    void RunMatch() {
        m_kGm->StartMatch();
        // Spawning must end within 5000 frames. The assertion only leaves this helper, so callers
        // check for a fatal failure themselves.
        ASSERT_TRUE(StepUntil([&] { return !m_kSpawner->IsSpawning(); }, 5000));
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> as;
        for (const auto& e : m_akEvents) as.push_back(e.sWhat);
        return as;
    }
    // iNth counts from 0 and drops only on a name match: with 1, the first match lowers it to 0
    // and the second is returned. If there is none, the result has an empty name and time -1,
    // which tests use as "not raised". The reference points into the log, so do not keep it while
    // more events may be added.
    const Event& Find(const std::string& s, int iNth = 0) const {
        for (const auto& e : m_akEvents)
            if (e.sWhat == s && iNth-- == 0) return e;
        static const Event kNone{"", -1, -1};
        return kNone;
    }
    // Raised in the first frame whose match clock reached the due time.
    static void ExpectDue(const Event& e, float fDue) {
        // Allows 1 ms early for rounding and one and a half frames late (25 ms at 60 a second). An
        // event that was never raised has time -1 and fails here.
        EXPECT_GE(e.fTime, fDue - 1e-3f) << e.sWhat;
        EXPECT_LE(e.fTime, fDue + 1.5f / 60.0f) << e.sWhat;
    }

    std::vector<Event> m_akEvents;
};

TEST_F(Spawner, WavesFollowTheMatchClock) {
    Start({Wave(3, {Spawn("HalfStep", 0), Spawn("HalfStep", 1), Spawn("ShortStep", 1)}),
           Wave(2, {Spawn("HalfStep", 0)}), Wave(0, {Spawn("HalfStep", 0)})});
    ASSERT_FALSE(HasFatalFailure());
    engine::LogCapture log;
    RunMatch();
    ASSERT_FALSE(HasFatalFailure());
    // The first sighting of a type is announced just before its spawn and not again in later
    // waves; "final" follows the start of the last wave.
    EXPECT_EQ(Names(), (std::vector<std::string>{
                           "prep0", "start0", "unlock:HalfStep", "spawn:HalfStep", "spawn:HalfStep",
                           "unlock:ShortStep", "spawn:ShortStep", "finish0", "prep1", "start1", "spawn:HalfStep",
                           "finish1", "start2", "final", "spawn:HalfStep", "finish2"}));
    ExpectDue(Find("prep0"), 0);
    ExpectDue(Find("start0"), 3);
    ExpectDue(Find("spawn:HalfStep", 0), 3);
    ExpectDue(Find("spawn:HalfStep", 1), 4);
    ExpectDue(Find("spawn:ShortStep"), 5);
    // A wave finishes in the frame of its last spawn, not when its enemies are gone.
    EXPECT_EQ(Find("finish0").iFrame, Find("spawn:ShortStep").iFrame);
    // The next lead-in counts from the last spawn, whatever the enemies are doing.
    ExpectDue(Find("start1"), 7);
    // No lead-in: the wave starts at the end of the frame the previous one finished in,
    // and its first entry is already due.
    EXPECT_EQ(Find("start2").iFrame, Find("finish1").iFrame);
    EXPECT_EQ(Find("spawn:HalfStep", 3).iFrame, Find("finish1").iFrame);
    // 3 + 1 + 1: every enemy is still alive, so none of the waves waited for a kill.
    EXPECT_EQ(m_kEnemies->ActiveEnemies().size(), 5u);

    for (const char* s : {"Spawn! Wave 0 anticipation of 3", "Spawn! Wave 0 STARTED",
                          "Spawn! Wave 0 Enemy HalfStep from 0", "Spawn! Wave 0 Enemy ShortStep from 0",
                          "Spawn! Wave 0 COMPLETED", "Spawn! Wave 2 STARTED", "Spawn of level 0 COMPLETED"})
        EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, s)) << s;
    // The wave number stays on the last wave after the schedule has ended.
    EXPECT_EQ(m_kSpawner->CurrentWaveID(), 2);
    EXPECT_EQ(m_kSpawner->TotalWaves(), 3);
}

TEST_F(Spawner, PausesHoldTheScheduleAndFastForwardShortensIt) {
    Start({Wave(3, {Spawn("HalfStep", 0), Spawn("HalfStep", 1)})});
    ASSERT_FALSE(HasFatalFailure());
    m_kGm->StartMatch();
    const int iStart = m_engine->FrameCount();
    m_engine->Run(60);
    for (auto ePause : {eGameplayPauses::Rotation, eGameplayPauses::Pause}) {
        m_kGm->Pause(ePause);
        m_engine->Run(100);
        m_kGm->Resume(ePause);
    }
    // 260 frames have passed, over four seconds at 60 a second, but only one counted on the match
    // clock, so the 3 s lead-in is still open.
    EXPECT_TRUE(Find("start0").sWhat.empty());
    m_kGm->FastTimeScale();
    ASSERT_TRUE(StepUntil([&] { return !m_kSpawner->IsSpawning(); }));
    // At four times the speed a frame covers 1/15 s. From 1 s that reaches 3 after 30 frames and 4
    // after 45, so the limits of ExpectDue still hold although they are narrower than such a
    // frame.
    ExpectDue(Find("start0"), 3);
    ExpectDue(Find("spawn:HalfStep", 1), 4);
    // 1 s at normal speed, 200 paused frames, then 3 s of match time at four times the speed.
    const int iFrames = Find("spawn:HalfStep", 1).iFrame - iStart;
    EXPECT_NEAR(iFrames, 60 + 200 + 45, 3);
}

TEST_F(Spawner, SkippingPaysTheSecondsLeftRoundedUp) {
    struct Case {
        float fRate;
        float fLeadIn;
        float fLeft;  // about
        int iCoins;
    };
    // Two whole seconds summed from frame deltas come out a hair long; that pays 6, not 7.
    for (const Case& c : {Case{3, 10, 2.5f, 8}, Case{3, 3, 2.0f, 6}, Case{5, 10, 0.05f, 1}}) {
        // Puts rate and time left into one number to name the case: 302.5 is rate 3 with 2.5 s
        // left.
        SCOPED_TRACE(c.fRate * 100 + c.fLeft);
        TearDown();
        SetUp();
        // The fixture object is the same for all cases, so events of the last match would
        // otherwise be found first.
        m_akEvents.clear();
        Start({Wave(c.fLeadIn, {Spawn("HalfStep", 0), Spawn("HalfStep", 5)})}, c.fRate);
        ASSERT_FALSE(HasFatalFailure());
        m_kGm->StartMatch();
        // TimeToWait is a point on the match clock, not a duration; the clock has to be subtracted
        // to get the seconds left.
        ASSERT_TRUE(StepUntil([&] { return m_kSpawner->TimeToWait() - m_kGm->GameTimer() <= c.fLeft + 1e-3f; }));
        const int iCoins = m_kStore->Coins();
        m_kSpawner->SkipWait();
        EXPECT_EQ(m_kStore->Coins() - iCoins, c.iCoins);
        // Skipping moves the due time to the present exactly, so nothing is left to pay for.
        EXPECT_EQ(m_kSpawner->TimeToWait(), m_kGm->GameTimer());
        // The rest of the schedule moves earlier by the skipped time.
        const float fSkippedAt = m_kGm->GameTimer();
        ASSERT_TRUE(StepUntil([&] { return !m_kSpawner->IsSpawning(); }));
        ExpectDue(Find("start0"), fSkippedAt);
        ExpectDue(Find("spawn:HalfStep", 1), fSkippedAt + 5);
        // Nothing left to wait for: nothing paid.
        const int iAfter = m_kStore->Coins();
        m_kSpawner->SkipWait();
        EXPECT_EQ(m_kStore->Coins(), iAfter);
    }
}

TEST_F(Spawner, SlotsOpenAtTheStartOfTheirWave) {
    nlohmann::json kSlots = {
        {{"circleId", 1}, {"slots", {{{"slotId", 0}, {"wave", 0}}, {{"slotId", 2}, {"wave", 1}}}}}};
    Start({Wave(2, {Spawn("HalfStep", 0)}), Wave(2, {Spawn("HalfStep", 0)})}, 1.0f, kSlots);
    ASSERT_FALSE(HasFatalFailure());
    // Circle 1 of the level data is ring 0 here and "circle 0" in the log; slot ids are the same
    // in both.
    SlotsManager* kSlotsManager = m_akRings[0]->SlotsManager();
    for (const auto& s : kSlotsManager->Slots()) EXPECT_FALSE(s->GetGameObject()->ActiveSelf());
    std::vector<Slot*> akOpened;
    // The event log only says "slot", so a second subscriber keeps the pointers to check which
    // slots opened and in what order.
    m_kSpawner->OnSlotUnlock.Subscribe([&](Slot* s) { akOpened.push_back(s); });
    engine::LogCapture log;
    m_kGm->StartMatch();
    // Wave 0's slot opens before its lead-in begins.
    EXPECT_EQ(Names(), (std::vector<std::string>{"slot", "prep0"}));
    EXPECT_TRUE(kSlotsManager->GetSlot(0)->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(kSlotsManager->GetSlot(2)->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(log.Contains("Slot! Wave 0 slot 0 from circle 0"));
    ASSERT_TRUE(StepUntil([&] { return !m_kSpawner->IsSpawning(); }));
    EXPECT_TRUE(kSlotsManager->GetSlot(2)->GetGameObject()->ActiveSelf());
    // Slot 1 is not listed in the level, so no wave opens it.
    EXPECT_FALSE(kSlotsManager->GetSlot(1)->GetGameObject()->ActiveSelf());
    EXPECT_EQ(akOpened, (std::vector<Slot*>{kSlotsManager->GetSlot(0), kSlotsManager->GetSlot(2)}));
    EXPECT_TRUE(log.Contains("Slot! Wave 1 slot 2 from circle 0"));
}

TEST_F(Spawner, FirstSightingsAreMarkedInTheProfileOnce) {
    Start({Wave(1, {Spawn("HalfStep", 0), Spawn("HalfStep", 1)}), Wave(1, {Spawn("HalfStep", 0)})});
    ASSERT_FALSE(HasFatalFailure());
    // The test needs a profile that has not met this enemy, or no unlock would be raised at all.
    ASSERT_FALSE(DataManager::HasSeenEnemy(eEnemyType::HalfStep));
    RunMatch();
    ASSERT_FALSE(HasFatalFailure());
    int iUnlocks = 0;
    for (const auto& e : m_akEvents) iUnlocks += e.sWhat == "unlock:HalfStep";
    EXPECT_EQ(iUnlocks, 1);
    EXPECT_EQ(Find("unlock:HalfStep").iFrame, Find("spawn:HalfStep").iFrame);
    EXPECT_TRUE(DataManager::HasSeenEnemy(eEnemyType::HalfStep));
    EXPECT_FALSE(DataManager::HasSeenEnemy(eEnemyType::ShortStep));
    // The mark is written with the profile's next save.
    ASSERT_TRUE(DataManager::Save());
    // Drops the profile held in memory, so the last check reads what was saved.
    DataManager::ResetForTests();
    DataManager::Load();
    EXPECT_TRUE(DataManager::HasSeenEnemy(eEnemyType::HalfStep));
}

TEST_F(Spawner, ALevelWithoutWavesCompletesAtOnce) {
    Start({});
    ASSERT_FALSE(HasFatalFailure());
    engine::LogCapture log;
    bool bSuccess = false;
    m_kGm->OnMatchEnd.Subscribe([&](bool b) { bSuccess = b; });
    // Everything below is checked without a step: with no waves, the schedule and the match both
    // end inside this call, so the log and the subscriber must be in place before it.
    m_kGm->StartMatch();
    EXPECT_FALSE(m_kSpawner->IsSpawning());
    EXPECT_TRUE(log.Contains("Spawn of level 0 COMPLETED"));
    EXPECT_TRUE(bSuccess);
}

TEST_F(Spawner, MatchEndStopsTheSchedule) {
    Start({Wave(1, {Spawn("HalfStep", 0), Spawn("HalfStep", 1)})});
    ASSERT_FALSE(HasFatalFailure());
    m_kGm->StartMatch();
    ASSERT_TRUE(StepUntil([&] { return !Find("spawn:HalfStep").sWhat.empty(); }));
    m_kGm->GameOver();
    // The second entry was due one second after the first; 200 frames are more than three seconds.
    m_engine->Run(200);
    EXPECT_TRUE(Find("spawn:HalfStep", 1).sWhat.empty());
    EXPECT_TRUE(m_kEnemies->ActiveEnemies().empty());
}

TEST_F(Spawner, SpawnPointsRegisterByID) {
    Start({Wave(1, {Spawn("HalfStep", 0)})});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(m_kSpawner->GetSpawnPoint(0), m_kPoint);
    // An id that no spawn point has gives null.
    EXPECT_EQ(m_kSpawner->GetSpawnPoint(7), nullptr);
    EXPECT_EQ(m_kPoint->Spawner(), m_kSpawner);
}

}  // namespace
}  // namespace duskmere
