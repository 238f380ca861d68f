/*
 * Invokes a scene event after a delay, once or repeatedly, while the component is enabled.
 * Enabling starts the call and disabling cancels it. Each delay is a single tween, and a loop is
 * made by scheduling the next one after the event has run; tweenId is 0 when none is pending.
 */
#include "modules/timing/delayed_call.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/tween/tween_system.h"
#include "framework/debug/debug.h"

namespace Quorvix::Modules {

ENGINE_DEFINE_TYPE(DelayedCall, "DelayedCall") {
    type.Field("delay", &DelayedCall::delay)
        .Field("looping", &DelayedCall::looping)
        .Field("callOnceWithoutDelay", &DelayedCall::callOnceWithoutDelay)
        .Field("methodToExecute", &DelayedCall::methodToExecute)
        .Method("StartCall", &DelayedCall::StartCall)
        .Method("Cancel", &DelayedCall::Cancel);
}

void DelayedCall::OnEnable() {
    StartCall(callOnceWithoutDelay);
}

void DelayedCall::OnDisable() {
    Cancel();
}

void DelayedCall::StartCall(bool callOnce) {
    // A restart drops the pending call, so the delay counts from now.
    Cancel();
    if (callOnce) methodToExecute.Invoke();
    // The immediate call may have disabled or destroyed us; then nothing is scheduled.
    if (IsActiveAndEnabled() && !gameObject().IsPendingDestroy()) Schedule(delay, looping);
}

void DelayedCall::Cancel() {
    if (tweenId == 0) return;
    if (auto* tweens = world().Get<engine::TweenSystem>()) tweens->Cancel(tweenId);
    tweenId = 0;
}

void DelayedCall::Schedule(float duration, bool loop) {
    auto* tweens = world().Get<engine::TweenSystem>();
    if (!tweens) {
        Debug::LogError("DelayedCall needs the tween facility; nothing is called.", this);
        return;
    }
    // Duration and loop are captured by value, so editing delay or looping affects the next
    // StartCall, not a loop already running. With a delay of 2, looping and an immediate call, the
    // event runs at about 0, 2 and 4 seconds.
    tweenId = tweens
                  ->DelayedCall(duration,
                                [this, duration, loop] {
                                    // Cleared before the event runs, so that a nonzero id
                                    // afterwards means the event itself called StartCall.
                                    // Scheduling again would then overwrite that id and leave two
                                    // loops running, one of them beyond the reach of Cancel.
                                    tweenId = 0;
                                    methodToExecute.Invoke();
                                    if (loop && IsActiveAndEnabled() && tweenId == 0)
                                        Schedule(duration, loop);
                                })
                  .BindTo(this)
                  .Id();
}

void DelayedCall::Validate(engine::ValidationReport& report) const {
    if (!std::isfinite(delay)) report.Problem(*this, "delay must be a number of seconds");
}

}  // namespace Quorvix::Modules
