#pragma once
// Synchronous multicast callback. Handlers run in subscription order. Subscribing or
// unsubscribing while a raise is running is safe and takes effect for the next raise:
// the running raise calls exactly the handlers that were subscribed when it began.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Returns a token that removes this one subscription.
    Token Subscribe(Handler handler) { return Add(std::move(handler), nullptr, {}); }

    // A member function of an owner; removable later by the same (owner, function) pair.
    template <class T>
    Token Subscribe(T* owner, void (T::*fn)(Args...)) {
        // Called through a thunk that reads the function back from the key: no handler to
        // build, so subscribing in OnEnable stays off the heap once entries are recycled.
        return Add({}, owner, KeyOf(fn), &CallMember<T>);
    }

    void Unsubscribe(Token token) {
        for (auto& e : m_entries)
            if (e->token == token) Remove(*e);
        Compact();
    }

    // Removes the first subscription of this (owner, function) pair, as a delegate would.
    template <class T>
    void Unsubscribe(T* owner, void (T::*fn)(Args...)) {
        auto key = KeyOf(fn);
        for (auto& e : m_entries) {
            if (!e->removed && e->owner == owner && e->key == key) {
                Remove(*e);
                break;
            }
        }
        Compact();
    }

    // Removes every subscription made with this owner.
    void UnsubscribeAll(const void* owner) {
        for (auto& e : m_entries)
            if (e->owner == owner && owner) Remove(*e);
        Compact();
    }

    void Clear() {
        for (auto& e : m_entries) Remove(*e);
        Compact();
    }

    void Raise(Args... args) {
        const std::size_t count = m_entries.size();
        ++m_raising;
        for (std::size_t i = 0; i < count; ++i) {
            // Hold the entry: a handler may unsubscribe it (or others) mid-call.
            std::shared_ptr<Entry> entry = m_entries[i];
            if (entry->thunk)
                entry->thunk(*entry, args...);
            else
                entry->handler(args...);
        }
        --m_raising;
        Compact();
    }
    void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

    // Room for n more subscriptions than there are now (spare entries included), so
    // subscribing that many later does not allocate.
    void Reserve(std::size_t n) {
        m_entries.reserve(m_entries.size() + m_spare.size() + n);
        m_spare.reserve(m_spare.size() + n);
        for (std::size_t i = 0; i < n; ++i) m_spare.push_back(std::make_shared<Entry>());
    }

    bool HasSubscribers() const { return m_live > 0; }
    std::size_t Count() const { return m_live; }

private:
    using Key = std::array<unsigned char, 16>;

    struct Entry {
        Handler handler;
        const void* owner = nullptr;
        Key key{};
        Token token = 0;
        bool removed = false;
        void (*thunk)(const Entry&, Args...) = nullptr;  // member subscriptions
    };

    template <class T>
    static void CallMember(const Entry& e, Args... args) {
        void (T::*fn)(Args...);
        std::memcpy(&fn, e.key.data(), sizeof fn);
        (static_cast<T*>(const_cast<void*>(e.owner))->*fn)(std::forward<Args>(args)...);
    }

    template <class F>
    static Key KeyOf(F fn) {
        static_assert(sizeof(F) <= sizeof(Key), "member function pointer too large");
        Key k{};
        std::memcpy(k.data(), &fn, sizeof(F));
        return k;
    }

    Token Add(Handler handler, const void* owner, Key key, void (*thunk)(const Entry&, Args...) = nullptr) {
        Token t = ++m_nextToken;
        Entry fresh{std::move(handler), owner, key, t, false, thunk};
        if (!m_spare.empty()) {
            *m_spare.back() = std::move(fresh);
            m_entries.push_back(std::move(m_spare.back()));
            m_spare.pop_back();
        } else {
            m_entries.push_back(std::make_shared<Entry>(std::move(fresh)));
        }
        ++m_live;
        return t;
    }

    void Remove(Entry& e) {
        if (e.removed) return;
        e.removed = true;
        --m_live;
    }

    // Removed entries nobody holds any more are kept for the next subscription, their
    // handlers (and what those captured) released now.
    void Compact() {
        if (m_raising > 0) return;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            std::shared_ptr<Entry>& e = m_entries[i];
            if (!e->removed) {
                if (kept != i) m_entries[kept] = std::move(e);
                ++kept;
                continue;
            }
            e->handler = nullptr;
            if (e.use_count() == 1) m_spare.push_back(std::move(e));
        }
        m_entries.resize(kept);
    }

    std::vector<std::shared_ptr<Entry>> m_entries;
    std::vector<std::shared_ptr<Entry>> m_spare;
    std::size_t m_live = 0;
    int m_raising = 0;
    Token m_nextToken = 0;
};

}  // namespace engine
