// The player's character: walks along the level's tracks on its spline follower carrying the
// balance pole, slides sideways under the finger (move mode) or tilts on a tightrope (rope mode),
// slows down after hits, sweats when the buckets are far out of balance, and plays the fall and
// win sequences the runner game flow waits for.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "framework/control/character.h"
#include "game/character/forwarded_event.h"

namespace engine {
class GameObject;
class ParticleSystem;
class SplineFollower;
class SplinePath;
class Transform;
}  // namespace engine

class Bar;
class ColorBucket;

class RunnerCharacter : public Quorvix::Framework::Character {
    ENGINE_OBJECT(RunnerCharacter, Quorvix::Framework::Character)

    RunnerCharacter();

    // --- Driving ----------------------------------------------------------------------------
    // `distance` is the finger's movement since the previous frame in pixels; only x is used. In
    // move mode it shifts the character sideways, in rope mode it pushes the tilt back.
    void Move(const engine::Vec3& distance) override;
    // Follows another spline, measured at once; from its start when `resetAtSplineBeginning`.
    void SetFollowedSpline(engine::SplinePath* spline, bool resetAtSplineBeginning);
    void StartMovingAlongSpline();
    void StopMovingAlongSpline();
    // Rope mode: the weight difference now fixes the pull on the tilt; the offset goes to 0.
    void SetModeRope();
    // Move mode again; the tilt and the pivot stay as they are.
    void SetModeMove();

    // --- Reactions and sequences ------------------------------------------------------------
    // A construction plot was knocked over: slow down, then raise OnConstructionPlotHit.
    void Bar_OnConstructionPlotHit();
    // Starts the fall (slide off, then OnDeathAnimationOver), or undoes it (speed 7).
    void SetDeathAnimation(bool isDead);
    // Starts the win sequence (tilt back to 0, pause, OnWinAnimationOver), or undoes it (speed 7).
    void SetWinAnimation(bool isVictory);
    // Back to the upright pose in move mode, the buckets' own colours and speed 7; the place on
    // the spline is not changed.
    void Reset();

    // The edit-time check: the follower and the pole must be there (pivot and stick may be left out).
    void Validate(engine::ValidationReport& report) const override;

    // --- Reading ----------------------------------------------------------------------------
    // The follower's position on its spline as a fraction 0..1; 0 without a follower.
    float Progression() const;
    // World units travelled along the followed spline; 0 without a follower.
    float Distance() const;
    float CurrentRotation() const { return currentRotation; }
    bool IsAllowedToMove() const { return isAllowedToMove; }
    float CurrentRopeAttractForce() const { return currentRopeAttractForce; }
    engine::SplineFollower* Follower() const;
    Bar* GetBar() const;

    // --- Events -----------------------------------------------------------------------------
    engine::Event<> OnConstructionPlotHit;
    engine::Event<> OnDeathAnimationOver;
    engine::Event<> OnWinAnimationOver;
    // The follower's 'moved' and 'end reached' notifications.
    ForwardedEvent<> OnMoveAlongSpline;
    ForwardedEvent<double> OnReachSplineEnd;

    // --- Settings ---------------------------------------------------------------------------
    // Full follow speed, world units per second; the target of the recovery after a hit.
    float speed = 0;
    float speedWhenHit = 2;
    float maxMovementOffset = 2;
    float minMovementOffset = -2;
    // Offset change = maxSideMovementSpeed x drag in pixels x frame time.
    float maxSideMovementSpeed = 5;
    // After a hit the speed rises by frame time / timeToGoBackToFullSpeed each frame.
    float timeToGoBackToFullSpeed = 2.5f;
    // The carried figure with the pole; it slides off during the fall.
    engine::Ref<engine::GameObject> bonomStick;
    // The pivot that carries the tilt in rope mode.
    engine::Ref<engine::Transform> bonomParent;
    // Weight difference that gives an attraction of 1 on the rope.
    float maxWeightDiff = 20;
    // Tilt limit in degrees, either way.
    float maxRotationToDie = 50;
    // Degrees per second of tilt per unit of attraction.
    float forceAttractScale = 10;
    // Degrees of tilt one drag step adds or removes on the rope.
    float userForce = 10;
    engine::Ref<engine::ParticleSystem> sweatParticles;
    // Seconds the fall sequence lasts.
    float timeToDie = 1;
    // Pause in seconds after the tilt is back to 0 in the win sequence.
    float winAnimationTime = 0.5f;
    // Degrees per second at which the tilt returns to 0 in the win sequence.
    float nRotationPerSecond = 100;

    // The speed Reset and the undo of the fall and win sequences set, whatever `speed` says.
    static constexpr float kResetSpeed = 7;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine SlowDown(bool isGameOver);
    engine::Routine DeathAnimation(bool isGoingLeft);
    engine::Routine WinDelay();
    void OnShapeObstacleHit();
    void OnWeightModified(float difference, ColorBucket* heavierBucket);
    void SetTilt(float degrees);
    void TraceFall();
    void SetAnimatorFlag(const char* name, bool value);
    void SetSpeed(float value);
    void CallGameOver();

    engine::Ref<Bar> bar;
    engine::Ref<engine::SplineFollower> splineFollower;
    engine::Vec2 baseOffset{0, 0};
    float currentRopeAttractForce = 0;
    float currentRotation = 0;
    bool isAllowedToMove = true;
    float splineLength = 0;
};
