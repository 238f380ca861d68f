// An event whose listeners really live on another object's event, found when they are added.
//
// The runner character offers its spline follower's notifications this way: adding a listener
// adds it to the follower's event, and nothing happens when there is no follower.
#pragma once

#include <functional>
#include <utility>

#include "engine/core/event.h"

template <class... Args>
class ForwardedEvent {
public:
    using Target = engine::Event<Args...>;
    explicit ForwardedEvent(std::function<Target*()> findTarget) : findTarget_(std::move(findTarget)) {}

    // The id of the listener on the target event, or 0 when there is no target.
    engine::ListenerId Add(const engine::Object* owner, std::function<void(Args...)> listener) {
        Target* target = findTarget_();
        return target ? target->Add(owner, std::move(listener)) : 0;
    }
    template <class C, class... Params>
    engine::ListenerId Add(C* owner, void (C::*method)(Params...)) {
        Target* target = findTarget_();
        return target ? target->Add(owner, method) : 0;
    }
    void Remove(engine::ListenerId id) {
        if (Target* target = findTarget_()) target->Remove(id);
    }
    template <class C, class... Params>
    void Remove(C* owner, void (C::*method)(Params...)) {
        if (Target* target = findTarget_()) target->Remove(owner, method);
    }

private:
    std::function<Target*()> findTarget_;
};
