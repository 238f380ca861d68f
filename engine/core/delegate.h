// A callable taking Args and returning nothing, cheap to copy and comparable.
//
// Made from a member function and its object, or from any other callable. A callable of up to
// kInlineSize bytes (a member function with its object, or a lambda capturing a few pointers) is
// kept inside the delegate, so making, copying and calling one allocates nothing; a larger one is
// kept once on the heap and shared by the copies.
//
// Equality is identity: two delegates on the same member function of the same object are equal,
// and a delegate made from a callable is equal only to its own copies. A delegate on a member
// function of an engine object does nothing once that object has been destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/core/ref.h"

namespace engine {

namespace detail {
// A fresh identity for a delegate made from a callable; never 0.
uint64_t NextDelegateIdentity();
}  // namespace detail

template <class... Args>
class Delegate {
public:
    static constexpr size_t kInlineSize = 48;

    Delegate() = default;

    template <class F,
              class = std::enable_if_t<std::is_invocable_v<F&, Args...> && !std::is_member_pointer_v<F> &&
                                       !std::is_same_v<std::remove_cvref_t<F>, Delegate>>>
    Delegate(F callable) {
        const uint64_t identity = detail::NextDelegateIdentity();
        std::memcpy(key_, &identity, sizeof(identity));
        Emplace(std::move(callable));
    }

    template <class C, class M, class... Params>
    Delegate(C* target, void (M::*method)(Params...)) : target_(target) {
        static_assert(std::is_base_of_v<M, C>, "the method must belong to the target's class");
        static_assert(sizeof(method) <= sizeof(key_), "member function pointer larger than expected");
        std::memcpy(key_, &method, sizeof(method));
        if constexpr (std::is_base_of_v<Object, C>) {
            Ref<C> alive(target);
            Emplace([alive, method](Args... args) {
                if (C* t = alive.get()) (t->*method)(std::forward<Args>(args)...);
            });
        } else {
            Emplace([target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); });
        }
    }

    Delegate(const Delegate& other) { CopyFrom(other); }
    Delegate(Delegate&& other) noexcept { MoveFrom(other); }
    Delegate& operator=(const Delegate& other) {
        if (this != &other) {
            Reset();
            CopyFrom(other);
        }
        return *this;
    }
    Delegate& operator=(Delegate&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    ~Delegate() { Reset(); }

    explicit operator bool() const { return invoke_ != nullptr; }

    // Calls the callable; an empty delegate does nothing.
    void operator()(Args... args) const {
        if (invoke_) invoke_(buffer_, std::forward<Args>(args)...);
    }

    bool operator==(const Delegate& other) const {
        return target_ == other.target_ && std::memcmp(key_, other.key_, sizeof(key_)) == 0;
    }

private:
    enum class Op { Copy, Move, Destroy };
    using Invoke = void (*)(void* storage, Args...);
    using Manage = void (*)(Op op, void* storage, void* source);

    // A callable too large to keep inline, shared by the delegate's copies.
    template <class F>
    struct Shared {
        std::shared_ptr<F> callable;
        void operator()(Args... args) const { (*callable)(std::forward<Args>(args)...); }
    };

    template <class F>
    void Emplace(F callable) {
        if constexpr (sizeof(F) <= kInlineSize && alignof(F) <= alignof(std::max_align_t) &&
                      std::is_nothrow_move_constructible_v<F>) {
            ::new (static_cast<void*>(buffer_)) F(std::move(callable));
            invoke_ = [](void* storage, Args... args) {
                (*std::launder(static_cast<F*>(storage)))(std::forward<Args>(args)...);
            };
            if constexpr (!std::is_trivially_copyable_v<F>) manage_ = &ManageInline<F>;
        } else {
            Emplace(Shared<F>{std::make_shared<F>(std::move(callable))});
        }
    }

    template <class F>
    static void ManageInline(Op op, void* storage, void* source) {
        switch (op) {
            case Op::Copy:
                ::new (storage) F(*std::launder(static_cast<const F*>(source)));
                break;
            case Op::Move:
                ::new (storage) F(std::move(*std::launder(static_cast<F*>(source))));
                break;
            case Op::Destroy:
                std::launder(static_cast<F*>(storage))->~F();
                break;
        }
    }

    void CopyFrom(const Delegate& other) {
        if (other.manage_)
            other.manage_(Op::Copy, buffer_, const_cast<unsigned char*>(other.buffer_));
        else
            std::memcpy(buffer_, other.buffer_, kInlineSize);
        invoke_ = other.invoke_;
        manage_ = other.manage_;
        target_ = other.target_;
        std::memcpy(key_, other.key_, sizeof(key_));
    }
    void MoveFrom(Delegate& other) noexcept {
        if (other.manage_)
            other.manage_(Op::Move, buffer_, other.buffer_);
        else
            std::memcpy(buffer_, other.buffer_, kInlineSize);
        invoke_ = other.invoke_;
        manage_ = other.manage_;
        target_ = other.target_;
        std::memcpy(key_, other.key_, sizeof(key_));
    }
    void Reset() {
        if (manage_) manage_(Op::Destroy, buffer_, nullptr);
        invoke_ = nullptr;
        manage_ = nullptr;
    }

    alignas(std::max_align_t) mutable unsigned char buffer_[kInlineSize] = {};
    Invoke invoke_ = nullptr;
    Manage manage_ = nullptr;  // null: the stored callable is trivially copyable
    const void* target_ = nullptr;
    unsigned char key_[16] = {};  // the member function, or the callable's identity
};

}  // namespace engine
