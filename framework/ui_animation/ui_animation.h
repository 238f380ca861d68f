// The base of the UI animations: small components that play one timed effect through the tween
// system and report its completion.
//
// An animation is playing while at least one tween it registered with AddTween runs. When its
// last tween completes it completes: the plain callbacks, then the callbacks taking the animation,
// then the scene-wired onComplete. CancelAnimation stops its tweens without their completion and
// completes only when asked. Nothing resets itself: call ResetState() before PlayAnimation() for a
// clean restart. Playing again while playing starts further tweens beside the running ones.
#pragma once

#include <set>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/data/scene_event.h"
#include "engine/tween/tween.h"

namespace engine {
class TweenSystem;
}

namespace Quorvix::Framework {

class UIAnimation : public engine::Component {
    ENGINE_OBJECT(UIAnimation, engine::Component)

    using PlainCallback = engine::Delegate<>;
    using AnimationCallback = engine::Delegate<UIAnimation&>;

    // Starts the animation; returns it, or null when nothing was started.
    virtual UIAnimation* PlayAnimation() = 0;
    // Puts the animated property back to its captured initial state; running tweens go on.
    virtual void ResetState() {}
    // PlayAnimation for scene-wired events, which take no result.
    void PlayAnimationNoReturn() { PlayAnimation(); }

    bool IsPlayingAnimation() const { return !tweens.empty(); }
    // Cancels every running tween; completes only when `callOnComplete`. Idle: nothing happens.
    void CancelAnimation(bool callOnComplete);

    UIAnimation& SetOnComplete(const PlainCallback& onComplete);
    UIAnimation& AddOnComplete(const PlainCallback& onComplete);
    UIAnimation& RemoveOnComplete(const PlainCallback& onComplete);
    UIAnimation& SetOnComplete(const AnimationCallback& onComplete);
    UIAnimation& AddOnComplete(const AnimationCallback& onComplete);
    UIAnimation& RemoveOnComplete(const AnimationCallback& onComplete);

    // Registers a tween started for this animation: its completion (after any completion callback
    // set before) routes back here.
    void AddTween(engine::Tween& tween);
    size_t RunningTweenCount() const { return tweens.size(); }

    // Raised when the animation completes.
    engine::SceneEvent onComplete;
    engine::Event<> onCompleteCallback;
    engine::Event<UIAnimation&> onCompleteUIAnimParamCallback;

protected:
    UIAnimation() = default;
    // The world's tween system; null (reported) when the world has none.
    engine::TweenSystem* Tweens() const;
    // Reports a reference setting that is not set; true when it is missing.
    bool ReportMissing(bool missing, const char* setting) const;

private:
    void OnTweenCompleted(engine::TweenId tween);
    void Complete();

    std::set<engine::TweenId> tweens;
};

}  // namespace Quorvix::Framework
