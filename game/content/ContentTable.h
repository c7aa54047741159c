#pragma once
// Shared single-instance rule of the data managers, which are scene components: the first
// one created becomes the instance and serves the tables; a later one destroys its own
// scene object. Each manager holds a shared pointer to the loaded library, so the tables
// live as long as a manager uses them.

#include <memory>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "game/content/ContentLibrary.h"

namespace duskmere {

template <class Derived>
class ContentTable : public engine::Component {
public:
    // The serving manager, or null.
    static Derived* Instance() { return ms_kInstance; }

    // The tables this manager serves; may be set or replaced at any time.
    void SetContent(std::shared_ptr<const ContentLibrary> kContent) { m_kContent = std::move(kContent); }
    const std::shared_ptr<const ContentLibrary>& Content() const { return m_kContent; }
    bool IsInstance() const { return ms_kInstance == this; }

protected:
    explicit ContentTable(std::shared_ptr<const ContentLibrary> kContent) : m_kContent(std::move(kContent)) {}
    ~ContentTable() override {
        if (ms_kInstance == this) ms_kInstance = nullptr;
    }

    // A subclass that overrides these calls the base first.
    void OnCreate() override {
        if (ms_kInstance && ms_kInstance != this) {
            GetEngine().Destroy(GetGameObject());
            return;
        }
        ms_kInstance = static_cast<Derived*>(this);
    }
    void OnDestroy() override {
        if (ms_kInstance == this) ms_kInstance = nullptr;
    }

    // The serving instance's library, or null when there is none or it has no tables.
    static const ContentLibrary* Library() {
        return ms_kInstance && ms_kInstance->m_kContent ? ms_kInstance->m_kContent.get() : nullptr;
    }

private:
    static inline Derived* ms_kInstance = nullptr;
    std::shared_ptr<const ContentLibrary> m_kContent;
};

}  // namespace duskmere
