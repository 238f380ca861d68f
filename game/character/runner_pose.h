// Poses the runner's figure each frame from what it is doing: a walk cycle whose pace follows the
// distance walked (legs and arms swing, the body bobs; still when the runner stands), flailing
// legs and raised arms while it falls ("hasLost"), and hops when it has won ("isVictorious").
// Purely visual: it moves only the figure's meshes, never a collider, the pole or the stick.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
class SplineFollower;
class Transform;
}  // namespace engine

class RunnerPose : public engine::Component {
    ENGINE_OBJECT(RunnerPose, engine::Component)

    // The swing of the walk cycle now: 0 standing, 1 in full stride.
    float Stride() const { return stride_; }
    // Walk-cycle turns made so far (one turn is a step of each leg).
    float Phase() const { return phase_; }

    // Parameters are read from it ("hasLost", "isVictorious"); the one on this object or its
    // children when left empty.
    engine::Ref<engine::Animator> animator;
    // The parts posed; any left empty is left alone. `figure` carries the bob and the hops.
    engine::Ref<engine::Transform> figure;
    engine::Ref<engine::Transform> leftLeg;
    engine::Ref<engine::Transform> rightLeg;
    engine::Ref<engine::Transform> leftArm;
    engine::Ref<engine::Transform> rightArm;
    // World units walked per walk-cycle turn.
    float strideLength = 1.4f;
    // Degrees either way of the legs and the arms at full stride.
    float legSwing = 32;
    float armSwing = 10;
    // Height of the body's bob at each step, world units.
    float bobHeight = 0.05f;
    // How fast the stride starts and settles (per second).
    float strideEase = 6;
    // The fall: leg kicks per second, their swing, and how far the arms are raised (degrees).
    float fallKickRate = 3.5f;
    float fallKickSwing = 45;
    float fallArmRaise = 150;
    // The win: hops per second and their height.
    float hopRate = 1.8f;
    float hopHeight = 0.25f;

protected:
    void OnCreate() override;
    void OnLateUpdate() override;
    void Validate(engine::ValidationReport& report) const override;

private:
    float WalkedThisFrame() const;

    engine::Ref<engine::SplineFollower> follower_;
    engine::Quat restLeftLeg_{1, 0, 0, 0}, restRightLeg_{1, 0, 0, 0};
    engine::Quat restLeftArm_{1, 0, 0, 0}, restRightArm_{1, 0, 0, 0};
    engine::Vec3 restFigure_{0, 0, 0};
    float phase_ = 0;
    float stride_ = 0;
    float sequenceTime_ = 0;
};
