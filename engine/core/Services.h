#pragma once
// Per-engine services: one instance of each type, made on first use and owned by the
// engine (the physics world, the camera list, the tween runner, ...). They outlive every
// scene object of their engine, so objects may unregister from them in OnDisable/OnDestroy.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Engine;

class Services {
public:
    explicit Services(Engine& engine) : m_engine(engine) {}
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
    // Destroys the services newest first, so a service may use older ones while it dies.
    ~Services() { Clear(); }

    // The engine's T, made now if it does not exist yet (with T(Engine&) when it has one).
    template <class T>
    T& Get() {
        if (T* t = Find<T>()) return *t;
        std::unique_ptr<T> made;
        if constexpr (std::is_constructible_v<T, Engine&>)
            made = std::make_unique<T>(m_engine);
        else
            made = std::make_unique<T>();
        T& ref = *made;
        m_absent.clear();
        ++m_revision;
        m_entries.push_back({&typeid(T), std::unique_ptr<void, void (*)(void*)>(
                                             made.release(), [](void* p) { delete static_cast<T*>(p); })});
        return ref;
    }

    // The engine's T, or null when nothing has asked for it yet.
    template <class T>
    T* Find() const {
        // Where T was found last (in any engine): services are asked for every frame, and
        // the engines made alike hold them at the same index. Checked before use; the rest
        // of the search stays out of line.
        const std::size_t h = s_hint<T>.load(std::memory_order_relaxed);
        if (h < m_entries.size() && m_entries[h].type == &typeid(T)) return static_cast<T*>(m_entries[h].object.get());
        return static_cast<T*>(Search(typeid(T), s_hint<T>));
    }

    void Clear() {
        while (!m_entries.empty()) m_entries.pop_back();
        ++m_revision;
    }
    // Changes whenever a service is added or all are cleared: a Find kept from an equal
    // revision still holds.
    std::uint64_t Revision() const { return m_revision; }

private:
    template <class T>
    static inline std::atomic<std::size_t> s_hint{0};

    [[gnu::noinline]] void* Search(const std::type_info& want, std::atomic<std::size_t>& hint) const {
        // Asked for often and not there (an optional service): remembered until one is added.
        for (const std::type_info* t : m_absent)
            if (t == &want) return nullptr;
        // Within one binary a type has one type_info: the address settles it. Comparing by
        // name (a string compare for every other entry) is left for a copy from another module.
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].type == &want) {
                hint.store(i, std::memory_order_relaxed);
                return m_entries[i].object.get();
            }
        for (const Entry& e : m_entries)
            if (*e.type == want) return e.object.get();
        m_absent.push_back(&want);
        return nullptr;
    }

    struct Entry {
        const std::type_info* type;
        std::unique_ptr<void, void (*)(void*)> object;
    };
    Engine& m_engine;
    std::vector<Entry> m_entries;
    mutable std::vector<const std::type_info*> m_absent;
    std::uint64_t m_revision = 0;
};

}  // namespace engine
