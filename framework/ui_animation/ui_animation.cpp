/*
 * Keeps the ids of the tweens that make up one playing animation and turns the emptying of that
 * set into its completion. AddTween puts an id in and hooks the tween's end; OnTweenCompleted
 * takes it out and, once none is left, Complete raises the callbacks. CancelAnimation empties the
 * set itself, so it reaches Complete only on request.
 */
#include "framework/ui_animation/ui_animation.h"

#include <vector>

#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/tween/tween_system.h"
#include "framework/debug/debug.h"

namespace Quorvix::Framework {

ENGINE_DEFINE_TYPE(UIAnimation, "UIAnimation") {
    type.Field("onComplete", &UIAnimation::onComplete)
        .Method("PlayAnimationNoReturn", &UIAnimation::PlayAnimationNoReturn)
        .Method("ResetState", &UIAnimation::ResetState)
        .Method("CancelAnimation", &UIAnimation::CancelAnimation);
}

engine::TweenSystem* UIAnimation::Tweens() const {
    auto* tweens = world().Get<engine::TweenSystem>();
    if (!tweens) Debug::LogError("UI animations need the tween system; nothing is played.", this);
    return tweens;
}

bool UIAnimation::ReportMissing(bool missing, const char* setting) const {
    if (missing) Debug::LogError(std::string(setting) + " must be set.", this);
    return missing;
}

void UIAnimation::AddTween(engine::Tween& tween) {
    // The closure: the owning animation and the tween it routes back.
    tween.OnComplete([owner = Self<UIAnimation>(), id = tween.Id()] {
        // The tween system holds this closure, so the owner is tested before the call.
        if (owner) owner->OnTweenCompleted(id);
    });
    tweens.insert(tween.Id());
}

void UIAnimation::OnTweenCompleted(engine::TweenId tween) {
    tweens.erase(tween);
    // With two tweens registered, the first to end leaves one id and returns here; the second
    // leaves none and completes the animation.
    if (!tweens.empty()) return;
    Complete();
}

void UIAnimation::Complete() {
    onCompleteCallback.Raise();
    onCompleteUIAnimParamCallback.Raise(*this);
    onComplete.Invoke();
}

void UIAnimation::CancelAnimation(bool callOnComplete) {
    if (!IsPlayingAnimation()) return;
    // Copied, because a change to the set during a cancellation would break a loop running over
    // it.
    std::vector<engine::TweenId> snapshot(tweens.begin(), tweens.end());
    if (auto* system = world().Get<engine::TweenSystem>())
        for (engine::TweenId id : snapshot) system->Cancel(id);
    // Must come before Complete, so that the callbacks find the animation idle, as after a normal
    // end.
    tweens.clear();
    if (callOnComplete) Complete();
}

// Replaces the plain callbacks alone; the other two channels stay. An empty callback just clears.
UIAnimation& UIAnimation::SetOnComplete(const PlainCallback& c) {
    onCompleteCallback.Clear();
    if (c) onCompleteCallback.Add(c);
    return *this;
}
UIAnimation& UIAnimation::AddOnComplete(const PlainCallback& c) {
    if (c) onCompleteCallback.Add(c);
    return *this;
}
UIAnimation& UIAnimation::RemoveOnComplete(const PlainCallback& c) {
    onCompleteCallback.Remove(c);
    return *this;
}
UIAnimation& UIAnimation::SetOnComplete(const AnimationCallback& c) {
    onCompleteUIAnimParamCallback.Clear();
    if (c) onCompleteUIAnimParamCallback.Add(c);
    return *this;
}
UIAnimation& UIAnimation::AddOnComplete(const AnimationCallback& c) {
    if (c) onCompleteUIAnimParamCallback.Add(c);
    return *this;
}
UIAnimation& UIAnimation::RemoveOnComplete(const AnimationCallback& c) {
    onCompleteUIAnimParamCallback.Remove(c);
    return *this;
}

}  // namespace Quorvix::Framework
