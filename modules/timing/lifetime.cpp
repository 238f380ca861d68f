/*
 * Runs one countdown per component as a delayed call of the tween system, ending in a pool release
 * or in destruction of the object. Creation and each pool hand-out start it through ResetTimer; a
 * return to the pool or the component's own destruction cancels it. These paths share
 * releaseTimer, which is 0 when nothing is counting.
 */
#include "modules/timing/lifetime.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/tween/tween_system.h"
#include "framework/debug/debug.h"
#include "modules/pooling/poolable.h"

namespace Quorvix::Modules {

ENGINE_DEFINE_TYPE(Lifetime, "Lifetime") {
    type.Field("duration", &Lifetime::duration)
        .Field("ignoreTimeScale", &Lifetime::ignoreTimeScale)
        .Method("ResetTimer", &Lifetime::ResetTimer);
}

void Lifetime::OnCreate() {
    boundPoolable = GetComponent<Poolable>();
    if (Poolable* poolable = boundPoolable.get()) {
        // A hand-out signalled while the countdown from creation still runs just restarts it,
        // since StartTimer cancels first.
        poolable->onInstantiated.Add(this, [this](Poolable&) { ResetTimer(); });
        poolable->onReleased.Add(this, [this](Poolable&) { CancelTimer(); });
    }
    ResetTimer();
}

void Lifetime::OnDestroyed() {
    CancelTimer();
}

void Lifetime::StartTimer(float delay, bool useUnscaledTime) {
    CancelTimer();
    auto* tweens = world().Get<engine::TweenSystem>();
    if (!tweens) {
        Debug::LogError("Lifetime needs the tween facility; " + gameObject().name() + " stays.", this);
        return;
    }
    releaseTimer = tweens->DelayedCall(delay, [this] { OnTimerFired(); })
                       .SetUnscaledTime(useUnscaledTime)
                       .BindTo(this)
                       .Id();
}

void Lifetime::CancelTimer() {
    if (releaseTimer == 0) return;
    if (auto* tweens = world().Get<engine::TweenSystem>()) tweens->Cancel(releaseTimer);
    releaseTimer = 0;
}

void Lifetime::OnTimerFired() {
    // Cleared before the release or destruction, so a CancelTimer reached from either finds 0 and
    // returns instead of cancelling the call that is firing.
    releaseTimer = 0;
    if (Poolable* poolable = boundPoolable.get())
        poolable->Release(true);
    else
        world().Destroy(&gameObject());
}

void Lifetime::Validate(engine::ValidationReport& report) const {
    if (!std::isfinite(duration)) report.Problem(*this, "duration must be a number of seconds");
}

}  // namespace Quorvix::Modules
