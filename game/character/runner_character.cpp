/*
 * Drives the runner in one of two modes held in isAllowedToMove. While it is true, Move shifts the
 * spline follower's side offset; while it is false, Move and OnFixedUpdate both change
 * currentRotation, and SetTilt puts it on the pivot. A tilt past the limit ends rope mode, calls
 * the game over and starts the fall; an obstacle hit reaches the same game over through the
 * SlowDown routine. The fall and win routines spread over frames and finish by raising an event.
 * OnCreate must fill bar and splineFollower before the other methods can use them.
 */
#include "game/character/runner_character.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/validation_ranges.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/spline/spline_follower.h"
#include "engine/spline/spline_path.h"
#include "framework/core/game_instance.h"
#include "framework/debug/debug.h"
#include "game/bar/bar.h"
#include "game/bar/bar_manager.h"
#include "game/bar/color_bucket.h"
#include "game/config/game_config_manager.h"
#include "game/flow/runner_gameflow_manager.h"

using Quorvix::Debug;
using Quorvix::Framework::GameInstance;

ENGINE_DEFINE_TYPE(RunnerCharacter, "RunnerCharacter") {
    // The strings are tied to the members by hand, so renaming a field in C++ leaves its
    // registered name as it was. The mode, the tilt, the pull and the spline length are not
    // registered: they are run-time state set by the methods below.
    type.Field("speed", &RunnerCharacter::speed)
        .Field("speedWhenHit", &RunnerCharacter::speedWhenHit)
        .Field("maxMovementOffset", &RunnerCharacter::maxMovementOffset)
        .Field("minMovementOffset", &RunnerCharacter::minMovementOffset)
        .Field("maxSideMovementSpeed", &RunnerCharacter::maxSideMovementSpeed)
        .Field("timeToGoBackToFullSpeed", &RunnerCharacter::timeToGoBackToFullSpeed)
        .Field("bonomStick", &RunnerCharacter::bonomStick)
        .Field("bonomParent", &RunnerCharacter::bonomParent)
        .Field("maxWeightDiff", &RunnerCharacter::maxWeightDiff)
        .Field("maxRotationToDie", &RunnerCharacter::maxRotationToDie)
        .Field("forceAttractScale", &RunnerCharacter::forceAttractScale)
        .Field("userForce", &RunnerCharacter::userForce)
        .Field("sweatParticles", &RunnerCharacter::sweatParticles)
        .Field("timeToDie", &RunnerCharacter::timeToDie)
        .Field("winAnimationTime", &RunnerCharacter::winAnimationTime)
        .Field("nRotationPerSecond", &RunnerCharacter::nRotationPerSecond)
        .Method("SetModeRope", &RunnerCharacter::SetModeRope)
        .Method("SetModeMove", &RunnerCharacter::SetModeMove)
        .Method("StartMovingAlongSpline", &RunnerCharacter::StartMovingAlongSpline)
        .Method("StopMovingAlongSpline", &RunnerCharacter::StopMovingAlongSpline)
        .Method("Reset", &RunnerCharacter::Reset);
}

// splineFollower is still empty here, so each lambda looks the follower up when it is called and
// answers null while there is none. Both capture this, which ties them to the object's address.
RunnerCharacter::RunnerCharacter()
    : OnMoveAlongSpline([this]() -> engine::Event<>* {
          auto* follower = splineFollower.get();
          return follower ? &follower->onMoved : nullptr;
      }),
      OnReachSplineEnd([this]() -> engine::Event<double>* {
          auto* follower = splineFollower.get();
          return follower ? &follower->onEndReached : nullptr;
      }) {}

// --- Hooks ---------------------------------------------------------------------------------

void RunnerCharacter::OnCreate() {
    Character::OnCreate();
    splineFollower.Reset(GetComponent<engine::SplineFollower>());
    bar.Reset(gameObject().GetComponentInChildren<Bar>(true));
    if (!splineFollower) Debug::LogError("The runner character has no SplineFollower on its object.", this);
    if (!bar) Debug::LogError("The runner character has no Bar on its object or its children.", this);
    // The speed is ready but follow stays false, so the runner stands still until
    // StartMovingAlongSpline.
    if (auto* follower = splineFollower.get()) {
        follower->followSpeed = speed;
        follower->follow = false;
    }
    isAllowedToMove = true;
}

void RunnerCharacter::OnFirstFrame() {
    Character::OnFirstFrame();
    // Needs the bar found in OnCreate; without one, obstacle hits never reach SlowDown.
    if (auto* pole = bar.get()) pole->OnShapeObstacleHit.Add(this, &RunnerCharacter::OnShapeObstacleHit);
    if (auto* manager = BarManager::Instance())
        manager->OnWeightModified.Add(this, &RunnerCharacter::OnWeightModified);
    else
        Debug::LogError("There is no BarManager: the runner character will not sweat.", this);
}

void RunnerCharacter::OnFixedUpdate() {
    if (isAllowedToMove) return;
    // With a pull of 0.5 and a scale of 10 this adds 5 degrees per second, so a tilt that starts
    // at 0 and gets no input passes a limit of 50 after about 10 seconds.
    currentRotation += currentRopeAttractForce * forceAttractScale * time().fixedDeltaTime;
    SetTilt(currentRotation);
    // Strict on both sides: a tilt of exactly the limit still holds.
    if (currentRotation > maxRotationToDie || currentRotation < -maxRotationToDie) {
        // The trace writes currentRotation, so it must come before the tilt is cleared. Going back
        // to move mode makes the next fixed step return at the top, so the pull no longer turns
        // the pivot while the fall plays.
        TraceFall();
        currentRotation = 0;
        isAllowedToMove = true;
        // The game over listens first: a death sequence of no length ends inside SetDeathAnimation.
        CallGameOver();
        SetDeathAnimation(true);
    }
}

void RunnerCharacter::OnTriggerEnter(engine::Collider&) {
    // A trace for level designers, at the debug level: it would otherwise fill the terminal (and
    // every test's output) with a line a pickup. It bypasses the framework's silenced log on purpose.
    engine::log::Debug("Player Detect Trigger");
}

void RunnerCharacter::Validate(engine::ValidationReport& report) const {
    // The components are looked up afresh because bar and splineFollower are filled only in
    // OnCreate.
    if (!GetComponent<engine::SplineFollower>())
        report.Problem(*this, "the runner character needs a SplineFollower on its object");
    if (!gameObject().GetComponentInChildren<Bar>(true))
        report.Problem(*this, "the runner character needs a Bar on its object or its children");
    engine::CheckRange(report, *this, "speed", speed, 0, 1000);
    engine::CheckRange(report, *this, "speedWhenHit", speedWhenHit, 0, 1000);
    engine::CheckRange(report, *this, "maxSideMovementSpeed", maxSideMovementSpeed, 0, 10000);
    // 0 is allowed: the division in SlowDown then gives infinity, std::min caps it at speed, and
    // the recovery takes a single frame.
    engine::CheckRange(report, *this, "timeToGoBackToFullSpeed", timeToGoBackToFullSpeed, 0, 600);
    engine::CheckPositive(report, *this, "maxWeightDiff", maxWeightDiff);
    // With a limit of 0 the smallest tilt would count as a fall, and with a negative one even an
    // upright runner would.
    engine::CheckPositive(report, *this, "maxRotationToDie", maxRotationToDie);
    engine::CheckRange(report, *this, "timeToDie", timeToDie, 0, 600);
    engine::CheckRange(report, *this, "winAnimationTime", winAnimationTime, 0, 600);
    engine::CheckRange(report, *this, "forceAttractScale", forceAttractScale, -1e6, 1e6);
    engine::CheckRange(report, *this, "userForce", userForce, -1e6, 1e6);
    // The upper bound is the other offset because std::clamp in Move requires a low limit that is
    // not above the high one.
    engine::CheckRange(report, *this, "minMovementOffset", minMovementOffset, -1e4, maxMovementOffset);
    // The negated comparison also catches NaN, for which a plain "<= 0" would be false.
    if (!(nRotationPerSecond > 0) || !std::isfinite(nRotationPerSecond))
        report.Problem(*this, "nRotationPerSecond must be more than 0: the win sequence would never straighten a tilt");
}

// --- Driving -------------------------------------------------------------------------------

void RunnerCharacter::Move(const engine::Vec3& distance) {
    Character::Move(distance);
    auto* follower = splineFollower.get();
    // Read back on each call because SetModeRope and Reset write the offset too; a value kept from
    // an earlier call would undo their centring.
    if (follower) baseOffset = follower->offset();
    if (isAllowedToMove) {
        if (!follower) return;
        // Example: from an offset of 1.5, a drag of 10 pixels in a frame of 0.02 s at side speed 5
        // adds 5 * 10 * 0.02 = 1, and the resulting 2.5 is clamped to a maximum of 2.
        float x = baseOffset.x + maxSideMovementSpeed * distance.x * time().deltaTime;
        x = std::clamp(x, minMovementOffset, maxMovementOffset);
        follower->SetOffset({x, baseOffset.y});
    } else if (distance.x > 0) {
        // The step is the same whatever the length of the drag or the frame time: with userForce
        // 10, three such calls take off 30 degrees. The pivot follows at the next OnFixedUpdate.
        currentRotation -= userForce;
    } else {
        currentRotation += userForce;
    }
}

void RunnerCharacter::SetFollowedSpline(engine::SplinePath* spline, bool resetAtSplineBeginning) {
    auto* follower = splineFollower.get();
    if (!follower) return;
    follower->SetSpline(spline);
    // The rebuild comes before the measurement so that the length is the new spline's. Distance
    // relies on this stored length, so a spline that changes shape later has to be set again.
    follower->RebuildImmediate();
    splineLength = static_cast<float>(follower->CalculateLength(0, 1));
    if (resetAtSplineBeginning) follower->SetPercent(0);
}

void RunnerCharacter::StartMovingAlongSpline() {
    // follow and followSpeed are separate: after a fall or a win the speed is 0, so this call
    // alone does not get the runner going until the speed is restored.
    if (auto* follower = splineFollower.get()) follower->follow = true;
}

void RunnerCharacter::StopMovingAlongSpline() {
    if (auto* follower = splineFollower.get()) follower->follow = false;
}

void RunnerCharacter::SetModeRope() {
    // The pull is worked out once, here, so weights that change on the rope do not alter it until
    // the next call. With 30 on the right, 20 on the left and maxWeightDiff 20 it is 10 / 20 =
    // 0.5, and with the weights swapped -0.5. The tilt is not cleared and goes on from its current
    // value.
    isAllowedToMove = false;
    ColorBucket* left = bar ? bar->LeftBucket() : nullptr;
    ColorBucket* right = bar ? bar->RightBucket() : nullptr;
    if (left && right) {
        // A difference limit that is not above 0 would make the pull infinite or not a number.
        currentRopeAttractForce =
            maxWeightDiff > 0 && std::isfinite(maxWeightDiff)
                ? static_cast<float>(right->CurrentWeight() - left->CurrentWeight()) / maxWeightDiff
                : 0.0f;
    } else {
        Debug::LogError("The runner character's pole has no two buckets: the rope does not pull.", this);
        currentRopeAttractForce = 0;
    }
    if (auto* follower = splineFollower.get()) follower->SetOffset({0, 0});
}

void RunnerCharacter::SetModeMove() {
    // The last pull stays stored but has no effect, since OnFixedUpdate returns early in this
    // mode.
    isAllowedToMove = true;
}

// --- Reactions -----------------------------------------------------------------------------

void RunnerCharacter::OnShapeObstacleHit() {
    // The game over comes at the end of the recovery, not at the moment of impact.
    StartRoutine(SlowDown(true));
}

void RunnerCharacter::Bar_OnConstructionPlotHit() {
    // Passing false makes this hit cost speed without ending the game.
    StartRoutine(SlowDown(false));
    OnConstructionPlotHit.Raise();
}

engine::Routine RunnerCharacter::SlowDown(bool isGameOver) {
    if (auto* follower = splineFollower.get()) follower->followSpeed = speedWhenHit;
    // The follower is looked up again on each pass because it may be gone after a wait; the loop
    // then ends and a due game over is still called. Comparing with the current speed also lets
    // SetSpeed(0) end a recovery early.
    while (auto* follower = splineFollower.get()) {
        if (follower->followSpeed >= speed) break;
        // The gain is 1 / timeToGoBackToFullSpeed units per second for each second. From 2 up to a
        // speed of 7 with a setting of 2.5 that is 0.4 per second, so the missing 5 units take
        // 12.5 seconds. The minimum keeps the last step from overshooting.
        follower->followSpeed =
            std::min(speed, follower->followSpeed + time().deltaTime / timeToGoBackToFullSpeed);
        co_await engine::NextFrame{};
    }
    if (isGameOver) CallGameOver();
}

void RunnerCharacter::OnWeightModified(float difference, ColorBucket*) {
    auto* particles = sweatParticles.get();
    if (!particles) return;
    auto* config = GameConfigManager::Instance();
    if (!config) return;
    int threshold = config->NWeightBeforeShaking();
    // At a threshold of 10, a difference of 10 stops the sweat and 10.5 starts it.
    if (difference > static_cast<float>(threshold))
        particles->Play();
    else
        particles->Stop();
}

// --- Sequences -----------------------------------------------------------------------------

void RunnerCharacter::SetDeathAnimation(bool isDead) {
    // RunnerPose reads this flag each frame, so the figure flails until a call with false clears
    // it.
    SetAnimatorFlag("hasLost", isDead);
    // DeathAnimation leaves the stick where its slide ended, so the position is put back before a
    // new fall and on the undo.
    if (auto* stick = bonomStick.get()) stick->transform().SetLocalPosition({0, 0, 0});
    if (isDead) {
        // SetSpeed overwrites the speed setting as well, so the earlier value is lost and the undo
        // branch has to use a constant.
        SetSpeed(0);
        ColorBucket* left = bar ? bar->LeftBucket() : nullptr;
        ColorBucket* right = bar ? bar->RightBucket() : nullptr;
        // The weights choose the side because OnFixedUpdate has already cleared currentRotation. A
        // tie or a missing bucket slides to the right.
        bool isGoingLeft = left && right && left->CurrentWeight() - right->CurrentWeight() > 0;
        StartRoutine(DeathAnimation(isGoingLeft));
    } else {
        SetSpeed(kResetSpeed);
    }
}

engine::Routine RunnerCharacter::DeathAnimation(bool isGoingLeft) {
    // Taken once, so the sideways direction stays fixed in world space for the whole fall.
    engine::Vec3 slide = isGoingLeft ? -transform().right() : transform().right();
    float timer = 0;
    while (timer < timeToDie) {
        float dt = time().deltaTime;
        timer += dt;
        if (auto* stick = bonomStick.get()) {
            auto& t = stick->transform();
            // Scaled by frame time: over a timeToDie of 1 second the stick drops about 6.5 units
            // along the runner's up axis and slides about 2.
            t.SetPosition(t.position() - transform().up() * (6.5f * dt) + slide * (2.0f * dt));
        }
        co_await engine::NextFrame{};
    }
    // OnFixedUpdate cleared the number but left the pivot tilted for the fall, so it is
    // straightened here.
    if (auto* pivot = bonomParent.get()) pivot->SetRotation(engine::IdentityRotation());
    world().trace().Write("death_sequence_over");
    // Listeners run before the bar is reset below.
    OnDeathAnimationOver.Raise();
    if (auto* manager = BarManager::Instance()) manager->ResetBar();
}

void RunnerCharacter::SetWinAnimation(bool isVictory) {
    SetAnimatorFlag("isVictorious", isVictory);
    if (auto* stick = bonomStick.get()) stick->transform().SetLocalPosition({0, 0, 0});
    if (isVictory) {
        SetSpeed(0);
        StartRoutine(WinDelay());
    } else {
        SetSpeed(kResetSpeed);
    }
}

engine::Routine RunnerCharacter::WinDelay() {
    // A rate that cannot bring the tilt back (refused by the edit-time check) straightens at once.
    if (!(nRotationPerSecond > 0) || !std::isfinite(nRotationPerSecond)) currentRotation = 0;
    // The max and min stop the tilt at exactly 0, which this test needs to end. From 30 degrees at
    // 100 per second and 0.02 s frames, each step is 2 degrees and the loop takes 15 frames.
    // Calling SetModeMove beforehand keeps OnFixedUpdate from adding its pull meanwhile.
    while (currentRotation != 0) {
        float step = nRotationPerSecond * time().deltaTime;
        if (currentRotation > 0)
            currentRotation = std::max(currentRotation - step, 0.0f);
        else
            currentRotation = std::min(currentRotation + step, 0.0f);
        SetTilt(currentRotation);
        co_await engine::NextFrame{};
    }
    float timer = 0;
    // With no tilt and no pause both loops are skipped, and the event is raised before
    // SetWinAnimation returns.
    while (timer < winAnimationTime) {
        timer += time().deltaTime;
        co_await engine::NextFrame{};
    }
    if (auto* pivot = bonomParent.get()) pivot->SetRotation(engine::IdentityRotation());
    world().trace().Write("win_sequence_over");
    OnWinAnimationOver.Raise();
}

void RunnerCharacter::Reset() {
    currentRotation = 0;
    isAllowedToMove = true;
    if (auto* pivot = bonomParent.get()) pivot->SetRotation(engine::IdentityRotation());
    // Centres the runner sideways only; whether the follower is moving is left as it was.
    if (auto* follower = splineFollower.get()) follower->SetOffset({0, 0});
    if (auto* pole = bar.get()) {
        if (auto* left = pole->LeftBucket()) left->ModifyColor(left->colorToUse);
        if (auto* right = pole->RightBucket()) right->ModifyColor(right->colorToUse);
    }
    // Both undo calls are needed because each clears its own animator flag.
    SetDeathAnimation(false);
    SetWinAnimation(false);
}

// --- Reading -------------------------------------------------------------------------------

float RunnerCharacter::Progression() const {
    auto* follower = splineFollower.get();
    return follower ? static_cast<float>(follower->GetPercent()) : 0.0f;
}

float RunnerCharacter::Distance() const {
    // A spline 40 units long at a progression of 0.25 gives 10. The result is 0 until
    // SetFollowedSpline has measured a length.
    return splineFollower ? splineLength * Progression() : 0.0f;
}

engine::SplineFollower* RunnerCharacter::Follower() const {
    return splineFollower.get();
}

Bar* RunnerCharacter::GetBar() const {
    return bar.get();
}

// --- Helpers -------------------------------------------------------------------------------

void RunnerCharacter::SetTilt(float degrees) {
    // A positive tilt leans toward the right bucket (a heavier right bucket pulls it up, and the
    // fall then slides right). The engine's axes are left-handed, where a positive turn about the
    // forward axis lifts the right side as seen from behind, so the tilt turns about the backward one.
    if (auto* pivot = bonomParent.get())
        pivot->SetRotation(glm::angleAxis(glm::radians(degrees), -transform().forward()));
}

void RunnerCharacter::TraceFall() {
    engine::Json line = {{"rotation", currentRotation}};
    // The height of each end of the pole shows which way the runner went over.
    ColorBucket* left = bar ? bar->LeftBucket() : nullptr;
    ColorBucket* right = bar ? bar->RightBucket() : nullptr;
    // Without both ends the line is still written, with the rotation alone.
    if (left && right && left->positionOnBar && right->positionOnBar) {
        line["leftHeight"] = left->positionOnBar->position().y;
        line["rightHeight"] = right->positionOnBar->position().y;
    }
    world().trace().Write("fall", std::move(line));
}

void RunnerCharacter::SetAnimatorFlag(const char* name, bool value) {
    // RunnerPose uses the same lookup when its animator field is empty, so both then share one
    // animator. The names passed here must match the ones it reads.
    if (auto* animator = gameObject().GetComponentInChildren<engine::Animator>(true))
        animator->SetBool(name, value);
}

void RunnerCharacter::SetSpeed(float value) {
    // Both values are written because SlowDown climbs toward speed: lowering just the follower
    // would let a running recovery raise it again.
    speed = value;
    if (auto* follower = splineFollower.get()) follower->followSpeed = value;
}

void RunnerCharacter::CallGameOver() {
    if (auto* flow = GameInstance::GetGameflowManager<RunnerGameflowManager>())
        flow->GameOver();
    else
        Debug::LogError("The current gameflow manager is not a RunnerGameflowManager: no game over.", this);
}
