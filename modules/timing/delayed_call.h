// Calls a scene-wired event `delay` seconds after it is enabled, once or every `delay` seconds,
// while it stays enabled; disabling it cancels the pending call.
#pragma once

#include "engine/core/component.h"
#include "engine/data/scene_event.h"
#include "engine/tween/tween.h"

namespace Quorvix::Modules {

class DelayedCall : public engine::Component {
    ENGINE_OBJECT(DelayedCall, engine::Component)

    // Calls at once when `callOnceWithoutDelay`, then schedules the delayed call. A call still
    // pending is cancelled first, so at most one is ever pending.
    void StartCall(bool callOnceWithoutDelay);
    // Cancels the pending call.
    void Cancel();
    bool IsPending() const { return tweenId != 0; }

    // Seconds before each call (game time); a looping call keeps the delay it was started with.
    // The timer belongs to this component, so removing it alone also stops the calls.
    float delay = 5;
    bool looping = true;
    // Also call once immediately when enabled.
    bool callOnceWithoutDelay = false;
    engine::SceneEvent methodToExecute;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Validate(engine::ValidationReport& report) const override;

private:
    void Schedule(float duration, bool loop);

    engine::TweenId tweenId = 0;
};

}  // namespace Quorvix::Modules
