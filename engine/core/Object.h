#pragma once
// Base of everything the engine hands out by pointer (game objects, components, transforms)
// and the weak handle that reads null once its target is destroyed.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Routine.h"

namespace engine {

namespace detail {
// Shared between an object and every Ref to it; outlives the object.
struct Liveness {
    bool alive = true;
};
}  // namespace detail

class Object {
public:
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False once the engine has destroyed this object (its memory may linger to the frame's end).
    bool IsAlive() const { return m_liveness->alive; }
    const std::shared_ptr<detail::Liveness>& LivenessBlock() const { return m_liveness; }

protected:
    // Every object and component takes a block: they come from the thread's recycled blocks,
    // so building a scene makes no heap call for them.
    Object() : m_liveness(std::allocate_shared<detail::Liveness>(detail::BlockAllocator<detail::Liveness>{})) {}
    // Shares another object's block, so both read dead together (a transform and its object).
    explicit Object(std::shared_ptr<detail::Liveness> shared) : m_liveness(std::move(shared)) {}
    void MarkDestroyed() { m_liveness->alive = false; }

private:
    std::shared_ptr<detail::Liveness> m_liveness;
};

// Weak handle to an Object-derived target. Get() is null once the target is destroyed.
// T may be incomplete where a Ref member is declared.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_ptr(target) {
        if (target) m_live = target->LivenessBlock();
    }
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) : m_ptr(other.Raw()), m_live(other.Block()) {}

    T* Get() const { return (m_live && m_live->alive) ? m_ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Like a destroyed engine object compared with null: a dead Ref equals an empty one.
    template <class U>
    bool operator==(const Ref<U>& other) const { return Get() == other.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

    void Reset() {
        m_ptr = nullptr;
        m_live.reset();
    }

    // The address it was made from, alive or not (for keys and logs; never dereference).
    T* Raw() const { return m_ptr; }
    const std::shared_ptr<detail::Liveness>& Block() const { return m_live; }

private:
    T* m_ptr = nullptr;
    std::shared_ptr<detail::Liveness> m_live;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& r) const noexcept { return std::hash<T*>()(r.Raw()); }
};
