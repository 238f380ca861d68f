/*
 * Runs its members as one animation by keeping a set of those still playing. PlayAnimation starts
 * the members and points their completion at OnMemberCompleted, which takes the reporting member
 * out and completes the group when none remains. CancelAnimation hands the cancellation down and
 * compares completions_ to learn whether those reports have already completed the group.
 */
#include "framework/ui_animation/ui_animation_group.h"

#include "engine/core/type_builder.h"

namespace Quorvix::Framework {

ENGINE_DEFINE_TYPE(UIAnimationGroup, "UIAnimationGroup") {
    type.Field("animations", &UIAnimationGroup::animations)
        .Field("onComplete", &UIAnimationGroup::onComplete)
        .Field("onResetState", &UIAnimationGroup::onResetState)
        .Method("PlayAnimationNoReturn", &UIAnimationGroup::PlayAnimationNoReturn)
        .Method("ResetState", &UIAnimationGroup::ResetState)
        .Method("CancelAnimation", &UIAnimationGroup::CancelAnimation);
}

UIAnimationGroup* UIAnimationGroup::PlayAnimation() {
    // A copy, so that a change to the list made while a member starts cannot break the loop.
    auto members = animations;
    for (const auto& member : members) {
        if (!member) continue;
        UIAnimation* started = member->PlayAnimation();
        // A member that started nothing would never report back, so it is not counted. If none
        // starts, nothing completes the group.
        if (!started) continue;
        // Set rather than added: playing the group again still leaves one report per member, not
        // two.
        started->SetOnComplete(UIAnimation::AnimationCallback(this, &UIAnimationGroup::OnMemberCompleted));
        playingAnimations.insert(engine::Ref<UIAnimation>(started));
    }
    return this;
}

void UIAnimationGroup::OnMemberCompleted(UIAnimation& member) {
    playingAnimations.erase(engine::Ref<UIAnimation>(&member));
    if (!playingAnimations.empty()) return;
    Complete();
}

void UIAnimationGroup::Complete() {
    // Counted before the callbacks are raised; CancelAnimation reads the change.
    ++completions_;
    onCompleteCallback.Raise();
    onCompleteUIAnimParamCallback.Raise(*this);
    onComplete.Invoke();
}

void UIAnimationGroup::CancelAnimation(bool callOnComplete) {
    if (!IsPlayingAnimation()) return;
    // Members cancelled with completion erase themselves from the set during the loop, hence the
    // copy.
    std::vector<engine::Ref<UIAnimation>> snapshot(playingAnimations.begin(), playingAnimations.end());
    // Take a count of 4 and two members: if both report, the second empties the set and the count
    // becomes 5, so the check below does not complete again. If one was already idle, it ignores
    // the cancellation, the set never empties, the count stays 4 and the check completes the
    // group.
    const uint64_t before = completions_;
    for (const auto& member : snapshot)
        if (member) member->CancelAnimation(callOnComplete);
    playingAnimations.clear();
    // Members cancelled with completion report back through OnMemberCompleted, and the last one
    // completes the group there; it completes here only if that did not happen.
    if (callOnComplete && completions_ == before) Complete();
}

void UIAnimationGroup::ResetState() {
    auto members = animations;
    for (const auto& member : members)
        if (member) member->ResetState();
    onResetState.Invoke();
}

UIAnimationGroup& UIAnimationGroup::SetOnComplete(const PlainCallback& c) {
    onCompleteCallback.Clear();
    if (c) onCompleteCallback.Add(c);
    return *this;
}
UIAnimationGroup& UIAnimationGroup::AddOnComplete(const PlainCallback& c) {
    if (c) onCompleteCallback.Add(c);
    return *this;
}
UIAnimationGroup& UIAnimationGroup::RemoveOnComplete(const PlainCallback& c) {
    onCompleteCallback.Remove(c);
    return *this;
}
UIAnimationGroup& UIAnimationGroup::SetOnComplete(const GroupCallback& c) {
    onCompleteUIAnimParamCallback.Clear();
    if (c) onCompleteUIAnimParamCallback.Add(c);
    return *this;
}
UIAnimationGroup& UIAnimationGroup::AddOnComplete(const GroupCallback& c) {
    if (c) onCompleteUIAnimParamCallback.Add(c);
    return *this;
}
UIAnimationGroup& UIAnimationGroup::RemoveOnComplete(const GroupCallback& c) {
    onCompleteUIAnimParamCallback.Remove(c);
    return *this;
}

}  // namespace Quorvix::Framework
