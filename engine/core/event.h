// A multicast event: listeners are called in the order they were added.
//
// A listener added with an owner object is dropped once that owner has been destroyed, so a
// component that subscribes never has to remember to unsubscribe; one added while a life of its
// owner runs (Object::BeginLife) is dropped when that life ends, so a reused object hears nothing
// it subscribed to in a previous life. Listeners added or removed
// while the event is being raised take effect from the next raise.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

using ListenerId = uint64_t;

namespace detail {
ListenerId NextListenerId();
}

template <class... Args>
class Event {
public:
    // Adds a free listener; keep the id to remove it.
    ListenerId Add(std::function<void(Args...)> listener) { return Push(nullptr, {}, std::move(listener)); }

    // Adds a listener owned by `owner`: dropped when the owner is destroyed.
    ListenerId Add(const Object* owner, std::function<void(Args...)> listener) {
        return Push(owner, {}, std::move(listener));
    }

    // Adds a member function of an object; Remove(object, method) removes it again.
    template <class C, class... Params>
    ListenerId Add(C* target, void (C::*method)(Params...)) {
        return Push(target, KeyOf(method), [target, method](Args... args) { (target->*method)(args...); });
    }

    void Remove(ListenerId id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->id == id) {
                listeners_.erase(it);
                return;
            }
    }

    // Removes the most recently added listener that is this member function of this object.
    template <class C, class... Params>
    void Remove(C* target, void (C::*method)(Params...)) {
        auto key = KeyOf(method);
        for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
            if (it->target == static_cast<const void*>(target) && it->method == key) {
                listeners_.erase(std::next(it).base());
                return;
            }
    }

    void Clear() { listeners_.clear(); }
    bool Empty() const { return listeners_.empty(); }
    size_t Count() const { return listeners_.size(); }

    void Raise(Args... args) {
        if (listeners_.empty()) return;
        // A copy, so that listeners may add or remove listeners (or destroy objects) while we call.
        auto snapshot = listeners_;
        bool dropped = false;
        for (auto& l : snapshot) {
            if (l.hasOwner && Gone(l)) {
                dropped = true;
                continue;
            }
            if (!StillListed(l.id)) continue;
            l.call(args...);
        }
        if (dropped) std::erase_if(listeners_, [](const Listener& l) { return l.hasOwner && Gone(l); });
    }

private:
    using MethodKey = std::vector<unsigned char>;

    template <class M>
    static MethodKey KeyOf(M method) {
        MethodKey key(sizeof(M));
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    struct Listener {
        ListenerId id;
        Ref<const Object> owner;
        bool hasOwner = false;
        uint32_t ownerLife = 0;  // the owner's life epoch when added; odd: tied to that life
        const void* target = nullptr;
        MethodKey method;
        std::function<void(Args...)> call;
    };

    template <class C>
    ListenerId Push(const C* owner, MethodKey key, std::function<void(Args...)> call) {
        Listener l;
        l.id = detail::NextListenerId();
        if constexpr (std::is_base_of_v<Object, C>) {
            if (owner) {
                l.owner = Ref<const Object>(static_cast<const Object*>(owner));
                l.hasOwner = true;
                l.ownerLife = static_cast<const Object*>(owner)->LifeEpoch();
            }
        }
        l.target = owner;
        l.method = std::move(key);
        l.call = std::move(call);
        listeners_.push_back(std::move(l));
        return listeners_.back().id;
    }
    ListenerId Push(std::nullptr_t, MethodKey key, std::function<void(Args...)> call) {
        return Push(static_cast<const Object*>(nullptr), std::move(key), std::move(call));
    }

    // The owner is destroyed, or the life in which the listener was added is over.
    static bool Gone(const Listener& l) {
        const Object* owner = l.owner.get();
        return !owner || ((l.ownerLife & 1u) && owner->LifeEpoch() != l.ownerLife);
    }

    bool StillListed(ListenerId id) const {
        for (const auto& l : listeners_)
            if (l.id == id) return true;
        return false;
    }

    std::vector<Listener> listeners_;
};

}  // namespace engine
