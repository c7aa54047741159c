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
        return Add([owner, fn](Args... args) { (owner->*fn)(std::forward<Args>(args)...); }, owner,
                   KeyOf(fn));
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
            entry->handler(args...);
        }
        --m_raising;
        Compact();
    }
    void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

    bool HasSubscribers() const { return m_live > 0; }
    std::size_t Count() const { return m_live; }

private:
    using Key = std::array<unsigned char, 16>;

    struct Entry {
        Handler handler;
        const void* owner;
        Key key;
        Token token;
        bool removed = false;
    };

    template <class F>
    static Key KeyOf(F fn) {
        static_assert(sizeof(F) <= sizeof(Key), "member function pointer too large");
        Key k{};
        std::memcpy(k.data(), &fn, sizeof(F));
        return k;
    }

    Token Add(Handler handler, const void* owner, Key key) {
        Token t = ++m_nextToken;
        m_entries.push_back(std::make_shared<Entry>(Entry{std::move(handler), owner, key, t}));
        ++m_live;
        return t;
    }

    void Remove(Entry& e) {
        if (e.removed) return;
        e.removed = true;
        --m_live;
    }

    void Compact() {
        if (m_raising > 0) return;
        std::erase_if(m_entries, [](const std::shared_ptr<Entry>& e) { return e->removed; });
    }

    std::vector<std::shared_ptr<Entry>> m_entries;
    std::size_t m_live = 0;
    int m_raising = 0;
    Token m_nextToken = 0;
};

}  // namespace engine
