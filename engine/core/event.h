// A multicast event: listeners are called in the order they were added.
//
// A listener is a Delegate: a member function of an object, or any callable. Add returns an id
// for Remove; Connect returns a Connection that removes the listener when it goes out of scope. A
// listener added with an owner (or a member function of an engine object) is dropped once that
// object has been destroyed, so a component that subscribes never has to remember to unsubscribe.
// One added while a life of its owner runs (Object::BeginLife) is dropped when that life ends, so a
// reused object hears nothing it subscribed to in a previous life.
//
// Changes while the event is being raised (by a listener, or by anything a listener calls):
// - a listener added during a raise is first called by the next raise;
// - a listener removed during a raise (Remove, Clear, a Connection ending, its owner destroyed) is
//   not called again, not even later in the same raise;
// - a listener may raise the same event again: the inner raise calls the listeners there were
//   when it began, under the same two rules.
// Raising copies neither the listener list nor the listeners, and allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/delegate.h"
#include "engine/core/ref.h"

namespace engine {

using ListenerId = uint64_t;

namespace detail {
ListenerId NextListenerId();

// What a Connection knows of its event; the event clears `event` when it ends.
struct EventLink {
    void* event = nullptr;
    void (*remove)(void* event, ListenerId id) = nullptr;
    bool (*contains)(void* event, ListenerId id) = nullptr;
};
}  // namespace detail

// Owns one listener of one event: the listener is removed when the connection is destroyed or
// disconnected. Outliving the event is safe. Move-only.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::EventLink> link, ListenerId id) : link_(std::move(link)), id_(id) {}
    Connection(Connection&& other) noexcept
        : link_(std::move(other.link_)), id_(std::exchange(other.id_, 0)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            link_ = std::move(other.link_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    // Removes the listener, if the event and the listener are still there.
    void Disconnect() {
        if (auto link = link_.lock(); link && link->event && id_) link->remove(link->event, id_);
        link_.reset();
        id_ = 0;
    }
    // True while the event exists and still holds the listener.
    bool Connected() const {
        auto link = link_.lock();
        return link && link->event && id_ && link->contains(link->event, id_);
    }
    // Stops owning the listener, which stays on the event; returns its id.
    ListenerId Release() {
        link_.reset();
        return std::exchange(id_, 0);
    }

private:
    std::weak_ptr<detail::EventLink> link_;
    ListenerId id_ = 0;
};

template <class... Args>
class Event {
public:
    using Listener = Delegate<Args...>;

    Event() = default;
    // An event belongs to its object: listeners are neither copied nor moved with it.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() {
        if (link_) link_->event = nullptr;
    }

    // Adds a listener without an owner; keep the id (or use Connect) to remove it.
    ListenerId Add(Listener listener) { return Push(nullptr, std::move(listener)); }
    // Adds a listener dropped when `owner` is destroyed.
    ListenerId Add(const Object* owner, Listener listener) { return Push(owner, std::move(listener)); }
    // Adds a member function of `target`; Remove(target, method) removes it again.
    template <class C, class M, class... Params>
    ListenerId Add(C* target, void (M::*method)(Params...)) {
        return Push(OwnerOf(target), Listener(target, method));
    }

    // The same, owned by the returned connection.
    [[nodiscard]] Connection Connect(Listener listener) {
        return Connection(Link(), Add(std::move(listener)));
    }
    [[nodiscard]] Connection Connect(const Object* owner, Listener listener) {
        return Connection(Link(), Add(owner, std::move(listener)));
    }
    template <class C, class M, class... Params>
    [[nodiscard]] Connection Connect(C* target, void (M::*method)(Params...)) {
        return Connection(Link(), Add(target, method));
    }

    void Remove(ListenerId id) {
        for (size_t i = 0; i < listeners_.size(); ++i)
            if (listeners_[i].id == id && listeners_[i].live) {
                Drop(i);
                return;
            }
    }
    // Removes the most recently added listener equal to `listener`.
    void Remove(const Listener& listener) {
        for (size_t i = listeners_.size(); i-- > 0;)
            if (listeners_[i].live && listeners_[i].call == listener) {
                Drop(i);
                return;
            }
    }
    template <class C, class M, class... Params>
    void Remove(C* target, void (M::*method)(Params...)) {
        Remove(Listener(target, method));
    }

    void Clear() {
        for (size_t i = listeners_.size(); i-- > 0;)
            if (listeners_[i].live) Drop(i);
    }
    bool Empty() const { return live_ == 0; }
    size_t Count() const { return live_; }
    bool Contains(ListenerId id) const {
        for (const auto& l : listeners_)
            if (l.id == id && l.live) return true;
        return false;
    }

    void Raise(Args... args) {
        if (live_ == 0) return;
        RaiseScope scope(*this);
        // Entries are never erased while raising and a deque keeps them in place when a listener
        // adds another, so the index walk stays valid; the count fixes who is called this time.
        const size_t count = listeners_.size();
        for (size_t i = 0; i < count; ++i) {
            Entry& l = listeners_[i];
            if (!l.live) continue;
            if (l.hasOwner && Gone(l)) {
                Drop(i);
                continue;
            }
            l.call(args...);
        }
    }

private:
    struct Entry {
        ListenerId id = 0;
        Listener call;
        Ref<const Object> owner;
        bool hasOwner = false;
        bool live = true;
        uint32_t ownerLife = 0;  // the owner's life epoch when added; odd: tied to that life
    };

    // The owner is destroyed, or the life in which the listener was added is over.
    static bool Gone(const Entry& l) {
        const Object* owner = l.owner.get();
        return !owner || ((l.ownerLife & 1u) && owner->LifeEpoch() != l.ownerLife);
    }

    // Erases entries removed during a raise once the outermost raise ends.
    struct RaiseScope {
        explicit RaiseScope(Event& e) : event(e) { ++event.raising_; }
        ~RaiseScope() {
            if (--event.raising_ == 0 && event.removedWhileRaising_) {
                std::erase_if(event.listeners_, [](const Entry& l) { return !l.live; });
                event.removedWhileRaising_ = false;
            }
        }
        Event& event;
    };

    template <class C>
    static const Object* OwnerOf(C* target) {
        if constexpr (std::is_base_of_v<Object, C>)
            return target;
        else
            return nullptr;
    }

    ListenerId Push(const Object* owner, Listener call) {
        Entry e;
        e.id = detail::NextListenerId();
        e.call = std::move(call);
        if (owner) {
            e.owner = Ref<const Object>(owner);
            e.hasOwner = true;
            e.ownerLife = owner->LifeEpoch();
        }
        listeners_.push_back(std::move(e));
        ++live_;
        return listeners_.back().id;
    }

    void Drop(size_t index) {
        --live_;
        if (raising_ > 0) {
            listeners_[index].live = false;
            removedWhileRaising_ = true;
        } else {
            listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }

    std::weak_ptr<detail::EventLink> Link() {
        if (!link_) {
            link_ = std::make_shared<detail::EventLink>();
            link_->event = this;
            link_->remove = [](void* e, ListenerId id) { static_cast<Event*>(e)->Remove(id); };
            link_->contains = [](void* e, ListenerId id) { return static_cast<Event*>(e)->Contains(id); };
        }
        return link_;
    }

    std::deque<Entry> listeners_;
    size_t live_ = 0;
    int raising_ = 0;
    bool removedWhileRaising_ = false;
    std::shared_ptr<detail::EventLink> link_;  // made by the first Connect
};

}  // namespace engine
