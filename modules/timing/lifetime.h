// Makes its object go away `duration` seconds after it starts: back to its pool when it carries a
// Poolable, destroyed otherwise. A pooled copy counts again from every hand-out, and returning it
// early cancels the countdown.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"

namespace Quorvix::Modules {

class Poolable;

class Lifetime : public engine::Component {
    ENGINE_OBJECT(Lifetime, engine::Component)

    // Restarts the countdown with `duration` and `ignoreTimeScale`.
    void ResetTimer() { StartTimer(duration, ignoreTimeScale); }
    // Restarts the countdown with these values (real time when `useUnscaledTime`).
    void StartTimer(float delay, bool useUnscaledTime);
    // True while a countdown runs.
    bool IsCounting() const { return releaseTimer != 0; }

    // Seconds from start (or hand-out) to going away; 0 or less: at the next timer update.
    float duration = 10;
    // Count real time instead of scaled game time.
    bool ignoreTimeScale = false;

protected:
    void OnCreate() override;
    void OnDestroyed() override;
    void Validate(engine::ValidationReport& report) const override;

private:
    void CancelTimer();
    void OnTimerFired();

    engine::Ref<Poolable> boundPoolable;
    engine::TweenId releaseTimer = 0;
};

}  // namespace Quorvix::Modules
