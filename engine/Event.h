// Static events: add (with an optional owner), remove by token or owner, raise. Every listener runs through
// the guarded boundary, so one failing listener neither stops the others nor the frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Guard.h"

namespace engine {

class EventToken {
  public:
    EventToken() = default;
    bool IsValid() const { return id_ != 0; }
    friend bool operator==(EventToken, EventToken) = default;

  private:
    template <class...>
    friend class Event;
    explicit EventToken(std::uint64_t id) : id_(id) {}
    std::uint64_t id_ = 0;
};

namespace detail {
std::uint64_t NextEventTokenId();
// Every raise holds the engine's frees: a listener that destroys objects (a scene load outside a frame)
// must not free the object that owns the event being walked. The outermost raise that ends outside a
// frame frees what was destroyed meanwhile.
void BeginRaise();
void EndRaise();

// What every event is to the list of live events, so that all of them can drop their listeners at once.
class ListenerSet {
  public:
    virtual void Clear() = 0;

  protected:
    ListenerSet();
    ~ListenerSet();
    ListenerSet(const ListenerSet&) = delete;
    ListenerSet& operator=(const ListenerSet&) = delete;
};
}  // namespace detail

// Tests that run many launches in one process: every live event drops its listeners, as in a fresh
// process. A listener left behind by one test (a lambda over its locals) would otherwise run in the next.
void ClearEveryEventForTest();

// Raising with no listener does nothing. A listener removed during a raise is not called after its removal;
// listeners added during a raise are first called by the next raise. Raises may nest.
template <class... Args>
class Event : public detail::ListenerSet {
  public:
    using Listener = std::function<void(Args...)>;

    explicit Event(std::string name = "event") : name_(std::move(name)) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // owner (any pointer, usually the subscribing component) lets RemoveOwner drop all its listeners at once.
    EventToken Add(Listener listener, const void* owner = nullptr) {
        if (!listener)
            return {};
        EventToken token(detail::NextEventTokenId());
        entries_.push_back(std::make_shared<Entry>(Entry{token, owner, std::move(listener), true}));
        return token;
    }

    // True when the token was subscribed. An invalid or already removed token is ignored.
    bool Remove(EventToken token) {
        if (!token.IsValid())
            return false;
        for (auto& entry : entries_) {
            if (entry->alive && entry->token == token) {
                Drop(*entry);
                Compact();
                return true;
            }
        }
        return false;
    }

    // Removes every listener added with this owner; returns how many.
    std::size_t RemoveOwner(const void* owner) {
        if (owner == nullptr)
            return 0;
        std::size_t removed = 0;
        for (auto& entry : entries_) {
            if (entry->alive && entry->owner == owner) {
                Drop(*entry);
                ++removed;
            }
        }
        Compact();
        return removed;
    }

    void Clear() override {
        for (auto& entry : entries_)
            Drop(*entry);
        Compact();
    }

    std::size_t ListenerCount() const {
        std::size_t count = 0;
        for (const auto& entry : entries_)
            count += entry->alive ? 1 : 0;
        return count;
    }
    bool HasListeners() const { return ListenerCount() > 0; }
    const std::string& Name() const { return name_; }

    // Calls the listeners present when the raise began, in the order they were added.
    template <class... A>
    void Raise(A&&... args) {
        detail::BeginRaise();
        const std::size_t count = entries_.size();
        ++raising_;
        for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
            std::shared_ptr<Entry> entry = entries_[i];  // Kept alive even if the list changes meanwhile.
            if (!entry->alive)
                continue;
            Guarded(name_, [&] { entry->listener(args...); });
        }
        --raising_;
        Compact();
        detail::EndRaise();  // May free the owner of this event: nothing of it is touched afterwards.
    }

  private:
    struct Entry {
        EventToken token;
        const void* owner;
        Listener listener;
        bool alive;
    };

    static void Drop(Entry& entry) { entry.alive = false; }
    // Removed entries are erased only outside a raise, so the indices a raise walks stay put.
    void Compact() {
        if (raising_ != 0)
            return;
        std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return !e->alive; });
    }

    std::string name_;
    std::vector<std::shared_ptr<Entry>> entries_;
    int raising_ = 0;
};

}  // namespace engine
