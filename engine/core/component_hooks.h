// Which of the hooks a component type overrides, so the frame's passes and contact delivery visit
// only the components that do something there.
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/core/component.h"

namespace engine::detail {

template <class Signature>
using ComponentMember = Signature Component::*;

// Whether T overrides hook `member` of Component (a member of that name other than Component's).
// Reached as a friend of every described class (see ENGINE_OBJECT), so protected and private
// overrides are seen; a hook it still cannot name counts as overridden, which is always safe.
template <class T>
struct HookProbe {
#define ENGINE_HOOK_OVERRIDDEN(Name, Signature)                                     \
    []() constexpr {                                                                \
        if constexpr (requires { &T::Name; })                                       \
            return !std::is_same_v<decltype(&T::Name), ComponentMember<Signature>>; \
        else                                                                        \
            return true;                                                            \
    }                                                                               \
    ()

    static constexpr uint32_t Mask() {
        uint32_t mask = 0;
        auto add = [&mask](bool overridden, ComponentHook hook) {
            if (overridden) mask |= hook;
        };
        add(ENGINE_HOOK_OVERRIDDEN(OnUpdate, void()), kHookUpdate);
        add(ENGINE_HOOK_OVERRIDDEN(OnLateUpdate, void()), kHookLateUpdate);
        add(ENGINE_HOOK_OVERRIDDEN(OnFixedUpdate, void()), kHookFixedUpdate);
        add(ENGINE_HOOK_OVERRIDDEN(OnTriggerEnter, void(Collider&)), kHookTriggerEnter);
        add(ENGINE_HOOK_OVERRIDDEN(OnTriggerStay, void(Collider&)), kHookTriggerStay);
        add(ENGINE_HOOK_OVERRIDDEN(OnTriggerExit, void(Collider&)), kHookTriggerExit);
        add(ENGINE_HOOK_OVERRIDDEN(OnCollisionEnter, void(const Collision&)), kHookCollisionEnter);
        add(ENGINE_HOOK_OVERRIDDEN(OnCollisionStay, void(const Collision&)), kHookCollisionStay);
        add(ENGINE_HOOK_OVERRIDDEN(OnCollisionExit, void(const Collision&)), kHookCollisionExit);
        return mask;
    }
#undef ENGINE_HOOK_OVERRIDDEN
};

}  // namespace engine::detail
