// Several UI animations started together, completing once the last of them has completed.
//
// Playing the group takes over each started member's callback channel that takes the animation
// (any callback set there before is dropped). A member cancelled on its own without completion
// stays counted, so the group keeps playing until the group itself is cancelled.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref_set.h"
#include "engine/data/scene_event.h"
#include "framework/ui_animation/ui_animation.h"

namespace Quorvix::Framework {

class UIAnimationGroup : public engine::Component {
    ENGINE_OBJECT(UIAnimationGroup, engine::Component)

    using PlainCallback = engine::Delegate<>;
    using GroupCallback = engine::Delegate<UIAnimationGroup&>;

    // Plays every member, in order; returns the group.
    UIAnimationGroup* PlayAnimation();
    void PlayAnimationNoReturn() { PlayAnimation(); }
    // Resets every member (playing or not), in order, then raises onResetState.
    void ResetState();
    // Cancels the members still playing; completes only when `callOnComplete`. Idle: nothing.
    void CancelAnimation(bool callOnComplete);
    bool IsPlayingAnimation() const { return !playingAnimations.empty(); }

    UIAnimationGroup& SetOnComplete(const PlainCallback& onComplete);
    UIAnimationGroup& AddOnComplete(const PlainCallback& onComplete);
    UIAnimationGroup& RemoveOnComplete(const PlainCallback& onComplete);
    UIAnimationGroup& SetOnComplete(const GroupCallback& onComplete);
    UIAnimationGroup& AddOnComplete(const GroupCallback& onComplete);
    UIAnimationGroup& RemoveOnComplete(const GroupCallback& onComplete);

    // The members, in order.
    std::vector<engine::Ref<UIAnimation>> animations;
    engine::SceneEvent onComplete;
    engine::SceneEvent onResetState;
    engine::Event<> onCompleteCallback;
    engine::Event<UIAnimationGroup&> onCompleteUIAnimParamCallback;

private:
    void OnMemberCompleted(UIAnimation& member);
    void Complete();

    // In the order started, so that a cancellation reaches the members in the same order every run.
    engine::RefSet<UIAnimation> playingAnimations;
    uint64_t completions_ = 0;
};

}  // namespace Quorvix::Framework
