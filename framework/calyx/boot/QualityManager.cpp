#include "framework/calyx/boot/QualityManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/QualitySettings.h"
#include "framework/calyx/boot/Boot.h"

namespace calyx {

bool QualitySpecs::HasValidSpecs() const {
    const std::int32_t cpu = engine::DeviceInfo::ProcessorFrequencyMHz();
    if (cpu != 0 && cpu < m_iAndroidMinCPU) return false;
    return engine::DeviceInfo::SystemMemoryMB() >= m_iAndroidMinRAM;
}

void QualityManager::OnCreate() {
    if (ms_kInstance) return;
    ms_kInstance = this;
    if (Boot* boot = Boot::Find(GetEngine())) boot->AddExternalWaitCondition([this] { return m_bChecking; });
    StartRoutine(CheckQualityRoutine());
}

void QualityManager::OnDestroy() {
    if (ms_kInstance == this) ms_kInstance = nullptr;
}

engine::Routine QualityManager::CheckQualityRoutine() {
    m_bChecking = true;
    engine::Log::Message("CheckQualityRoutine : m_aSpecs.Length ({}) QualitySettings.names.Length ({})",
                         m_aSpecs.size(), GetEngine().Services().Get<engine::QualitySettings>().LevelCount());
    co_await engine::NextFrame();
    for (int i = static_cast<int>(m_aSpecs.size()) - 1; i >= 0; --i) {
        if (m_aSpecs[static_cast<std::size_t>(i)].HasValidSpecs()) {
            SetQualityLevel(i + 1);
            co_return;
        }
        co_await engine::NextFrame();
    }
    SetQualityLevel(0);
}

void QualityManager::SetQualityLevel(int iLevel) {
    engine::Log::Message("Quality setting Level {}", iLevel);
    engine::Log::Message("CPU {} RAM {}", engine::DeviceInfo::ProcessorFrequencyMHz(), engine::DeviceInfo::SystemMemoryMB());
    GetEngine().Services().Get<engine::QualitySettings>().SetLevel(iLevel);
    m_bChecking = false;
}

}  // namespace calyx
