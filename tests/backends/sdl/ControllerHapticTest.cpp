#include "backends/sdl/ControllerHaptic.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "framework/calyx/fx/HapticManager.h"

namespace engine::sdl {
namespace {

// The test machines have no game controller: every request must be a quiet no-op.
TEST(ControllerHapticTest, WithoutAControllerItIsUnavailableAndDoesNothing) {
    calyx::HapticManager::SetBackendFactory([] { return std::make_unique<ControllerHaptic>(); });
    {
        Engine engine;
        engine.CreateGameObject("Haptics")->AddComponent<calyx::HapticManager>();
        auto* backend = dynamic_cast<ControllerHaptic*>(calyx::HapticManager::Instance()->PlatformHaptic());
        ASSERT_NE(backend, nullptr);
        EXPECT_FALSE(backend->HasController());
        EXPECT_FALSE(calyx::HapticManager::IsAvailable());
        for (calyx::eHaptic e : {calyx::eHaptic::Success, calyx::eHaptic::Failure, calyx::eHaptic::HeavyImpact}) {
            calyx::HapticManager::Haptic(e);
            backend->Haptic(e);  // past the manager's check as well
        }
        calyx::HapticManager::Vibrate();
        engine.Run(10);
        EXPECT_FALSE(backend->HasController());
    }
    calyx::HapticManager::SetBackendFactory({});
}

}  // namespace
}  // namespace engine::sdl
