// The animations that tween their own object's transform or rectangle.
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui_animation/tween_loops.h"
#include "framework/ui_animation/ui_local_move.h"
#include "framework/ui_animation/ui_local_rotate.h"
#include "framework/ui_animation/ui_move.h"
#include "framework/ui_animation/ui_move_from_to.h"
#include "framework/ui_animation/ui_rotate.h"
#include "framework/ui_animation/ui_scale.h"

namespace Quorvix::Framework {

// The strings are the names data files use for the fields, and they follow the members' own
// spelling: TweenDuration and TweenType are capitalised here and in UI_LocalRotate, but start in
// lower case in the other animations.
ENGINE_DEFINE_TYPE(UI_LocalMove, "UI_LocalMove") {
    type.Field("TweenDuration", &UI_LocalMove::TweenDuration)
        .Field("moveVal", &UI_LocalMove::moveVal)
        .Field("TweenType", &UI_LocalMove::TweenType)
        .Field("loopCount", &UI_LocalMove::loopCount)
        .Field("usePingPong", &UI_LocalMove::usePingPong)
        .Field("delay", &UI_LocalMove::delay)
        .Field("useCustomInitialPosition", &UI_LocalMove::useCustomInitialPosition)
        .Field("initialPosition", &UI_LocalMove::initialPosition);
}

ENGINE_DEFINE_TYPE(UI_LocalRotate, "UI_LocalRotate") {
    type.Field("TweenDuration", &UI_LocalRotate::TweenDuration)
        .Field("rotationVal", &UI_LocalRotate::rotationVal)
        .Field("TweenType", &UI_LocalRotate::TweenType)
        .Field("loopCount", &UI_LocalRotate::loopCount)
        .Field("usePingPong", &UI_LocalRotate::usePingPong)
        .Field("delay", &UI_LocalRotate::delay)
        .Field("useCustomInitialRotation", &UI_LocalRotate::useCustomInitialRotation)
        .Field("initialRotation", &UI_LocalRotate::initialRotation);
}

ENGINE_DEFINE_TYPE(UI_Move, "UI_Move") {
    type.Field("tweenDuration", &UI_Move::tweenDuration)
        .Field("moveVal", &UI_Move::moveVal)
        .Field("tweenType", &UI_Move::tweenType)
        .Field("loopCount", &UI_Move::loopCount)
        .Field("delay", &UI_Move::delay)
        .Field("useCustomInitialPosition", &UI_Move::useCustomInitialPosition)
        .Field("initialPosition", &UI_Move::initialPosition);
}

ENGINE_DEFINE_TYPE(UI_MoveFromTo, "UI_MoveFromTo") {
    type.Field("rectFrom", &UI_MoveFromTo::rectFrom)
        .Field("rectTo", &UI_MoveFromTo::rectTo)
        .Field("tweenDuration", &UI_MoveFromTo::tweenDuration)
        .Field("tweenType", &UI_MoveFromTo::tweenType)
        .Field("loopCount", &UI_MoveFromTo::loopCount)
        .Field("delay", &UI_MoveFromTo::delay);
}

ENGINE_DEFINE_TYPE(UI_Scale, "UI_Scale") {
    type.Field("tweenDuration", &UI_Scale::tweenDuration)
        .Field("scaleVal", &UI_Scale::scaleVal)
        .Field("tweenType", &UI_Scale::tweenType)
        .Field("usePingPong", &UI_Scale::usePingPong)
        .Field("loopCount", &UI_Scale::loopCount)
        .Field("delay", &UI_Scale::delay)
        .Field("useCustomInitialScale", &UI_Scale::useCustomInitialScale)
        .Field("initialScale", &UI_Scale::initialScale);
}

// --- UI_LocalMove ------------------------------------------------------------------------------

void UI_LocalMove::OnCreate() {
    // A custom start set in data is kept; otherwise the place the object has now becomes the one
    // ResetState returns to.
    if (useCustomInitialPosition) return;
    if (auto* rect = GetComponent<engine::RectTransform>()) {
        engine::Vec3 p = rect->GetAnchoredPosition3D();
        // Only x and y are kept, and ResetState writes 0 for z: an object anchored at (10, 20, 5)
        // goes back to (10, 20, 0).
        initialPosition = {p.x, p.y};
    }
}

// Returns this once the tween is set up and handed to AddTween, or nullptr when nothing was
// started; the other PlayAnimation methods here keep the same contract.
UIAnimation* UI_LocalMove::PlayAnimation() {
    auto* tweens = Tweens();
    // Both lambdas below hold this Ref by value, since they run after this method has returned,
    // and test it on each call: with the rectangle gone, the getter gives zero and the setter does
    // nothing.
    engine::Ref<engine::RectTransform> rect(GetComponent<engine::RectTransform>());
    if (!tweens || ReportMissing(!rect, "A RectTransform on this object")) return nullptr;
    engine::Tween& tween =
        tweens->To([rect] { return rect ? rect->GetAnchoredPosition3D() : engine::Vec3(0); },
                   [rect](engine::Vec3 p) {
                       if (rect) rect->SetAnchoredPosition3D(p);
                   },
                   moveVal, TweenDuration);
    // To is given only a getter and a setter, so BindTo has to name the object the tween belongs
    // to; the other animations pass their transform instead.
    tween.BindTo(&gameObject()).SetDelay(delay).SetEase(TweenType);
    ApplyLoops(tween, loopCount, usePingPong);
    AddTween(tween);
    return this;
}

void UI_LocalMove::ResetState() {
    auto* rect = GetComponent<engine::RectTransform>();
    if (ReportMissing(!rect, "A RectTransform on this object")) return;
    rect->SetAnchoredPosition3D({initialPosition.x, initialPosition.y, 0});
}

// --- UI_LocalRotate ----------------------------------------------------------------------------

void UI_LocalRotate::OnCreate() {
    // Read with eulerAngles because ResetState writes it back with SetEulerAngles; change the two
    // together, or the object comes back turned differently.
    if (!useCustomInitialRotation) initialRotation = transform().eulerAngles();
}

UIAnimation* UI_LocalRotate::PlayAnimation() {
    auto* tweens = Tweens();
    if (!tweens) return nullptr;
    engine::Tween& tween = tweens->RotateLocal(transform(), rotationVal, TweenDuration);
    tween.SetDelay(delay).SetEase(TweenType);
    ApplyLoops(tween, loopCount, usePingPong);
    AddTween(tween);
    return this;
}

void UI_LocalRotate::ResetState() {
    transform().SetEulerAngles(initialRotation);
}

// --- UI_Move -----------------------------------------------------------------------------------

void UI_Move::OnCreate() {
    if (useCustomInitialPosition) return;
    // World position, unlike the anchored one of UI_LocalMove; z is dropped again, so ResetState
    // uses world z 0.
    engine::Vec3 p = transform().position();
    initialPosition = {p.x, p.y};
}

UIAnimation* UI_Move::PlayAnimation() {
    auto* tweens = Tweens();
    if (!tweens) return nullptr;
    engine::Tween& tween = tweens->Move(transform(), moveVal, tweenDuration);
    // SetPingPong is called on every play, so this animation has no plain-repeat mode;
    // UI_MoveFromTo below is the reverse and only sets a loop count.
    tween.SetDelay(delay).SetEase(tweenType).SetPingPong(loopCount);
    AddTween(tween);
    return this;
}

void UI_Move::ResetState() {
    transform().SetPosition({initialPosition.x, initialPosition.y, 0});
}

// --- UI_MoveFromTo -----------------------------------------------------------------------------

UIAnimation* UI_MoveFromTo::PlayAnimation() {
    auto* tweens = Tweens();
    // Both ends are checked before the object is touched, so a failed call leaves it in place. The
    // checks stop at the first that is missing: with both empty, only rectFrom is reported.
    if (!tweens || ReportMissing(!rectFrom, "rectFrom") || ReportMissing(!rectTo, "rectTo")) return nullptr;
    // The jump comes before the tween and its delay, so any delay is spent at rectFrom, not at the
    // object's old place.
    transform().SetPosition(rectFrom->transform().position());
    // rectTo's position is read again on each play, so a new play picks up a target that has moved
    // since.
    engine::Tween& tween = tweens->Move(transform(), rectTo->transform().position(), tweenDuration);
    tween.SetDelay(delay).SetEase(tweenType).SetLoopCount(loopCount);
    AddTween(tween);
    return this;
}

void UI_MoveFromTo::ResetState() {
    if (ReportMissing(!rectFrom, "rectFrom")) return;
    transform().SetPosition(rectFrom->transform().position());
}

// --- UI_Scale ----------------------------------------------------------------------------------

void UI_Scale::OnCreate() {
    // All three axes are kept, so an object scaled (1, 2, 1) gets that shape back on reset even
    // though PlayAnimation drives every axis to one value.
    if (!useCustomInitialScale) initialScale = transform().localScale();
}

UIAnimation* UI_Scale::PlayAnimation() {
    auto* tweens = Tweens();
    if (!tweens) return nullptr;
    // scaleVal is the scale to reach, not a factor: from a local scale of 2, a scaleVal of 1.2
    // shrinks the object to 1.2.
    engine::Tween& tween = tweens->Scale(transform(), scaleVal, tweenDuration);
    tween.SetDelay(delay).SetEase(tweenType);
    ApplyLoops(tween, loopCount, usePingPong);
    AddTween(tween);
    return this;
}

void UI_Scale::ResetState() {
    transform().SetLocalScale(initialScale);
}

}  // namespace Quorvix::Framework

// --- UI_Rotate (global scope) ------------------------------------------------------------------

ENGINE_DEFINE_TYPE(UI_Rotate, "UI_Rotate") {
    type.Field("tweenDuration", &UI_Rotate::tweenDuration)
        .Field("rotationVal", &UI_Rotate::rotationVal)
        .Field("tweenType", &UI_Rotate::tweenType)
        .Field("loopCount", &UI_Rotate::loopCount)
        .Field("usePingPong", &UI_Rotate::usePingPong)
        .Field("useCustomInitialRotation", &UI_Rotate::useCustomInitialRotation)
        .Field("initialRotation", &UI_Rotate::initialRotation);
}

void UI_Rotate::OnCreate() {
    if (!useCustomInitialRotation) initialRotation = transform().eulerAngles();
}

Quorvix::Framework::UIAnimation* UI_Rotate::PlayAnimation() {
    auto* tweens = Tweens();
    if (!tweens) return nullptr;
    engine::Tween& tween = tweens->Rotate(transform(), rotationVal, tweenDuration);
    tween.SetEase(tweenType);
    // This class stands outside Quorvix::Framework, so the free function needs its full name;
    // AddTween is inherited and does not.
    Quorvix::Framework::ApplyLoops(tween, loopCount, usePingPong);
    AddTween(tween);
    return this;
}

void UI_Rotate::ResetState() {
    transform().SetEulerAngles(initialRotation);
}
