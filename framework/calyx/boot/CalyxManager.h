#pragma once
// The framework's version record, shown beside the game's version on the home screen.

#include <string>

#include "engine/core/Component.h"

namespace calyx {

struct CalyxVersion {
    std::string m_sVersion;
};

class CalyxManager : public engine::Component {
public:
    static CalyxManager* Instance() { return ms_kInstance; }
    const CalyxVersion& Version() const { return m_kVersion; }
    void SetVersion(CalyxVersion kVersion) { m_kVersion = std::move(kVersion); }

protected:
    void OnCreate() override {
        if (!ms_kInstance) ms_kInstance = this;
    }
    void OnDestroy() override {
        if (ms_kInstance == this) ms_kInstance = nullptr;
    }

private:
    static inline CalyxManager* ms_kInstance = nullptr;
    CalyxVersion m_kVersion{"1.0"};
};

}  // namespace calyx
