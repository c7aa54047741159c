#include "framework/calyx/fx/HapticManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "framework/calyx/audio/PlayerOptions.h"

namespace calyx {
namespace {

struct Played {
    std::vector<eHaptic> kinds;
    int vibrations = 0;
    int inits = 0;
};

class RecordingHaptic : public IHaptic {
public:
    RecordingHaptic(Played& p, bool available) : m_played(p), m_available(available) {}
    void Init(HapticManager&) override { ++m_played.inits; }
    void Vibrate() override { ++m_played.vibrations; }
    void Haptic(eHaptic e) override { m_played.kinds.push_back(e); }
    bool IsAvailable() override { return m_available; }

private:
    Played& m_played;
    bool m_available;
};

class HapticManagerTest : public ::testing::Test {
protected:
    ~HapticManagerTest() override {
        HapticManager::SetBackendFactory({});
        PlayerOptions::ResetForTests();
    }
    HapticManager* Make(bool available) {
        HapticManager::SetBackendFactory([this, available] { return std::make_unique<RecordingHaptic>(played, available); });
        return engine.CreateGameObject("Haptics")->AddComponent<HapticManager>();
    }
    engine::Engine engine;
    Played played;
};

TEST_F(HapticManagerTest, HapticsFollowTheOptionAndTheBackEnd) {
    struct Case {
        bool option, available;
        std::size_t kinds;
        int vibrations;
    } cases[] = {{true, true, 1, 1}, {false, true, 0, 0}, {true, false, 0, 1}, {false, false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "option " << c.option << " available " << c.available);
        played = {};
        HapticManager* k = Make(c.available);
        EXPECT_EQ(played.inits, 1);
        HapticManager::SetHapticActive(c.option);
        EXPECT_EQ(PlayerOptions::Get().Haptic(), c.option);
        HapticManager::Haptic(eHaptic::Success);
        HapticManager::Vibrate();
        EXPECT_EQ(played.kinds.size(), c.kinds);
        EXPECT_EQ(played.vibrations, c.vibrations);
        engine.DestroyImmediate(k->GetGameObject());
    }
    HapticManager::Haptic(eHaptic::Success);  // no manager: nothing
    EXPECT_FALSE(HapticManager::IsAvailable());
}

TEST_F(HapticManagerTest, WithoutAFactoryTheEmptyBackEndIsUnavailable) {
    engine.CreateGameObject("Haptics")->AddComponent<HapticManager>();
    EXPECT_FALSE(HapticManager::IsAvailable());
    HapticManager::Haptic(eHaptic::HeavyImpact);
}

TEST(HapticPatternsTest, KindsMapToTheirSteps) {
    using S = std::vector<HapticStep>;
    EXPECT_EQ(HapticPatterns::Of(eHaptic::Selection), (S{{20, 40}}));
    EXPECT_EQ(HapticPatterns::Of(eHaptic::LightImpact), (S{{20, 40}}));
    EXPECT_EQ(HapticPatterns::Of(eHaptic::MediumImpact), (S{{40, 120}}));
    EXPECT_EQ(HapticPatterns::Of(eHaptic::HeavyImpact), (S{{80, 255}}));
    EXPECT_EQ(HapticPatterns::Of(eHaptic::Success), (S{{0, 0}, {20, 40}, {20, 0}, {80, 255}}));
    EXPECT_EQ(HapticPatterns::Of(eHaptic::Warning), (S{{0, 0}, {80, 255}, {20, 0}, {40, 120}}));
    EXPECT_EQ(HapticPatterns::Of(eHaptic::Failure),
              (S{{0, 0}, {40, 120}, {20, 0}, {40, 120}, {20, 0}, {80, 255}, {20, 0}, {20, 40}}));
    EXPECT_TRUE(HapticPatterns::Of(eHaptic::INVALID).empty());
}

}  // namespace
}  // namespace calyx
