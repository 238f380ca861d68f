/*
 * Computes limb angles and a body lift each frame and applies them on top of the rest pose stored
 * in OnCreate, so errors do not build up from frame to frame. OnLateUpdate first picks a state
 * from the animator flags, with the fall winning over victory, then advances that state's clock:
 * phase_ and stride_ for walking, sequenceTime_ for the other two. Parts without a transform are
 * skipped when the pose is written.
 */
#include "game/character/runner_pose.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/validation_ranges.h"
#include "engine/spline/spline_follower.h"
#include "engine/spline/spline_path.h"

ENGINE_DEFINE_TYPE(RunnerPose, "RunnerPose") {
    type.Field("animator", &RunnerPose::animator)
        .Field("figure", &RunnerPose::figure)
        .Field("leftLeg", &RunnerPose::leftLeg)
        .Field("rightLeg", &RunnerPose::rightLeg)
        .Field("leftArm", &RunnerPose::leftArm)
        .Field("rightArm", &RunnerPose::rightArm)
        .Field("strideLength", &RunnerPose::strideLength)
        .Field("legSwing", &RunnerPose::legSwing)
        .Field("armSwing", &RunnerPose::armSwing)
        .Field("bobHeight", &RunnerPose::bobHeight)
        .Field("strideEase", &RunnerPose::strideEase)
        .Field("fallKickRate", &RunnerPose::fallKickRate)
        .Field("fallKickSwing", &RunnerPose::fallKickSwing)
        .Field("fallArmRaise", &RunnerPose::fallArmRaise)
        .Field("hopRate", &RunnerPose::hopRate)
        .Field("hopHeight", &RunnerPose::hopHeight);
}

namespace {
constexpr float kTau = 6.28318530718f;

engine::Quat AboutX(float degrees) {
    return glm::angleAxis(glm::radians(degrees), engine::Vec3(1, 0, 0));
}
}  // namespace

void RunnerPose::OnCreate() {
    if (!animator) animator.Reset(gameObject().GetComponentInChildren<engine::Animator>(true));
    follower_.Reset(GetComponent<engine::SplineFollower>());
    // The rest pose is read once and has to be stored before the first OnLateUpdate, which
    // overwrites these same transforms.
    if (auto* t = leftLeg.get()) restLeftLeg_ = t->localRotation();
    if (auto* t = rightLeg.get()) restRightLeg_ = t->localRotation();
    if (auto* t = leftArm.get()) restLeftArm_ = t->localRotation();
    if (auto* t = rightArm.get()) restRightArm_ = t->localRotation();
    if (auto* t = figure.get()) restFigure_ = t->localPosition();
}

float RunnerPose::WalkedThisFrame() const {
    const auto* follower = follower_.get();
    // The distance comes from the follower's speed, not from measured movement, so sideways shifts
    // do not count. The negated test turns away negative speeds and NaN as well as 0.
    if (!follower || !follower->follow || !(follower->followSpeed > 0)) return 0;
    return follower->followSpeed * time().deltaTime;
}

void RunnerPose::OnLateUpdate() {
    const float dt = time().deltaTime;
    const engine::Animator* a = animator.get();
    const bool falling = a && a->GetBool("hasLost");
    const bool won = !falling && a && a->GetBool("isVictorious");

    float leftLegAngle = 0, rightLegAngle = 0, leftArmAngle = 0, rightArmAngle = 0, lift = 0;
    if (falling || won) {
        sequenceTime_ += dt;
        // Dropping the stride makes the walk ease in from the rest pose after a sequence; phase_
        // is kept.
        stride_ = 0;
    } else {
        sequenceTime_ = 0;
        const float walked = WalkedThisFrame();
        // At speed 7 and 0.02 s a frame covers 0.14 units, which is 0.1 of a turn at strideLength
        // 1.4. fmod keeps just the fraction of the turn, so the value stays small and precise on
        // long runs.
        if (strideLength > 0) phase_ = std::fmod(phase_ + walked / strideLength, 1.0f);
        const float target = walked > 0 ? 1.0f : 0.0f;
        // Closes part of the gap to the target: 12% per frame at strideEase 6 and 0.02 s. The cap
        // at 1 keeps a long frame from overshooting. When the runner stops, the phase holds and
        // the fading stride brings the limbs to rest.
        stride_ += (target - stride_) * std::min(1.0f, strideEase * dt);
    }

    if (falling) {
        const float kick = std::sin(kTau * fallKickRate * sequenceTime_) * fallKickSwing;
        leftLegAngle = kick;
        rightLegAngle = -kick;
        // The arms reach their full raise after a sixth of a second and stay there.
        const float raise = -fallArmRaise * std::min(1.0f, sequenceTime_ * 6);
        leftArmAngle = raise;
        rightArmAngle = raise;
    } else if (won) {
        // Taking the absolute value doubles the number of peaks, so the factor 0.5 is needed to
        // get hopRate hops per second: 1.8 gives one about every 0.56 s.
        lift = std::abs(std::sin(kTau * 0.5f * hopRate * sequenceTime_)) * hopHeight;
        // Knees together in the air: the legs tuck a little at the top of each hop.
        leftLegAngle = rightLegAngle = hopHeight > 0 ? -20 * lift / hopHeight : 0;
    } else {
        const float swing = std::sin(kTau * phase_);
        leftLegAngle = swing * legSwing * stride_;
        rightLegAngle = -leftLegAngle;
        // Arms swing against the legs on their side.
        leftArmAngle = -swing * armSwing * stride_;
        rightArmAngle = -leftArmAngle;
        // Two bobs per turn: highest as the legs pass each other.
        lift = std::abs(std::cos(kTau * phase_)) * bobHeight * stride_;
    }

    // The swing is multiplied on the right, so a leg turns about its own X axis as it stands at
    // rest.
    if (auto* t = leftLeg.get()) t->SetLocalRotation(restLeftLeg_ * AboutX(leftLegAngle));
    if (auto* t = rightLeg.get()) t->SetLocalRotation(restRightLeg_ * AboutX(rightLegAngle));
    // Here the swing is on the left, so an arm turns about its parent's X axis even when its rest
    // rotation holds it at an angle.
    if (auto* t = leftArm.get()) t->SetLocalRotation(AboutX(leftArmAngle) * restLeftArm_);
    if (auto* t = rightArm.get()) t->SetLocalRotation(AboutX(rightArmAngle) * restRightArm_);
    if (auto* t = figure.get()) t->SetLocalPosition(restFigure_ + engine::Vec3(0, lift, 0));
}

void RunnerPose::Validate(engine::ValidationReport& report) const {
    // OnLateUpdate divides by this; at 0 or less it leaves the phase frozen.
    engine::CheckPositive(report, *this, "strideLength", strideLength);
    engine::CheckRange(report, *this, "legSwing", legSwing, -180, 180);
    engine::CheckRange(report, *this, "armSwing", armSwing, -180, 180);
    engine::CheckRange(report, *this, "bobHeight", bobHeight, -10, 10);
    engine::CheckRange(report, *this, "strideEase", strideEase, 0, 1000);
    engine::CheckRange(report, *this, "fallKickRate", fallKickRate, 0, 100);
    engine::CheckRange(report, *this, "fallKickSwing", fallKickSwing, -180, 180);
    engine::CheckRange(report, *this, "fallArmRaise", fallArmRaise, -360, 360);
    engine::CheckRange(report, *this, "hopRate", hopRate, 0, 100);
    // A negative height passes and makes the figure dip instead, with the legs untucked.
    engine::CheckRange(report, *this, "hopHeight", hopHeight, -10, 10);
}
