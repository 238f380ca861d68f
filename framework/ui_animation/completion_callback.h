// Completion callbacks with an identity, so that one registration can be removed again.
//
// A callback made from a member function compares equal to any other made from the same object
// and member function; one made from a callable compares equal only to its own copies:
//   auto done = Callback<>([&] { ... });
//   animation.AddOnComplete(done);  ...  animation.RemoveOnComplete(done);
// A member-function callback on an engine object does nothing once that object is destroyed.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/ref.h"

namespace Quorvix::Framework {

template <class... Args>
class Callback {
public:
    Callback() = default;
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...> &&
                                                !std::is_same_v<std::remove_cvref_t<F>, Callback>>>
    Callback(F callable) : call_(std::make_shared<std::function<void(Args...)>>(std::move(callable))) {}

    template <class C, class M>
    Callback(C* target, void (M::*method)(Args...)) : target_(target) {
        static_assert(std::is_base_of_v<M, C>);
        method_.resize(sizeof(method));
        std::memcpy(method_.data(), &method, sizeof(method));
        if constexpr (std::is_base_of_v<engine::Object, C>) {
            engine::Ref<C> alive(target);
            call_ = std::make_shared<std::function<void(Args...)>>([alive, method](Args... args) {
                if (C* t = alive.get()) (t->*method)(args...);
            });
        } else {
            call_ = std::make_shared<std::function<void(Args...)>>(
                [target, method](Args... args) { (target->*method)(args...); });
        }
    }

    explicit operator bool() const { return call_ != nullptr; }
    void operator()(Args... args) const {
        if (call_) (*call_)(args...);
    }
    bool operator==(const Callback& other) const {
        if (target_ || other.target_) return target_ == other.target_ && method_ == other.method_;
        return call_ == other.call_;
    }

private:
    std::shared_ptr<std::function<void(Args...)>> call_;
    const void* target_ = nullptr;
    std::vector<unsigned char> method_;
};

// A multicast list of callbacks, called in the order added.
template <class... Args>
class CallbackList {
public:
    // Replaces every registration by this one (an empty callback leaves the list empty).
    void Set(const Callback<Args...>& callback) {
        list_.clear();
        Add(callback);
    }
    void Add(const Callback<Args...>& callback) {
        if (callback) list_.push_back(callback);
    }
    // Removes the most recent registration equal to `callback`, if any.
    void Remove(const Callback<Args...>& callback) {
        for (auto it = list_.rbegin(); it != list_.rend(); ++it)
            if (*it == callback) {
                list_.erase(std::next(it).base());
                return;
            }
    }
    bool Empty() const { return list_.empty(); }
    size_t Count() const { return list_.size(); }
    void Invoke(Args... args) const {
        auto snapshot = list_;
        for (const auto& c : snapshot) c(args...);
    }

private:
    std::vector<Callback<Args...>> list_;
};

}  // namespace Quorvix::Framework
