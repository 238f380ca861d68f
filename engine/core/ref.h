// Weak handles to scene objects, components and assets.
//
// A Ref reads as empty once its target has been destroyed, so a component may keep one across
// frames without knowing when the target goes away. Do not keep the raw pointer that get()
// returns beyond the current frame phase.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : raw_(other.raw_), alive_(other.alive_) {}

    void Reset(T* target = nullptr) {
        raw_ = target;
        if (target)
            alive_ = static_cast<const Object*>(target)->weak_from_this();
        else
            alive_.reset();
    }

    // The target, or null when there is none or it has been destroyed.
    T* get() const {
        if (!raw_ || alive_.expired() || static_cast<const Object*>(raw_)->IsDestroyed()) return nullptr;
        return raw_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Identity of the target as it was set, even after destruction (for sets and removal).
    const void* Identity() const { return raw_; }

    // Two handles are equal when they were set to the same target (used by sets and removal). The
    // address cannot be handed to a newcomer while a handle exists: objects are made with
    // make_shared, and the weak count keeps their storage.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Identity() == other.Identity();
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* other) const { return get() == other; }

    // A handle of another type to the same target when the target is (or derives from) U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(Cast<U>(const_cast<std::remove_const_t<T>*>(get())));
    }

private:
    template <class U>
    friend class Ref;
    T* raw_ = nullptr;
    std::weak_ptr<const Object> alive_;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& ref) const { return std::hash<const void*>()(ref.Identity()); }
};
