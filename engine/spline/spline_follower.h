// Moves its object along a SplinePath at a steady speed in world units per second.
//
// The follower moves in the every-frame phase (OnUpdate), by `followSpeed` times the frame's game
// time, and writes its object's world position (and rotation, facing along the path with the
// path's up) at once; colliders on the object pick the new pose up at the next physics step.
// Components that must see this frame's pose (a camera) read it in OnLateUpdate.
//
// Its place is a fraction 0..1 of the path's length; `offset` shifts the object from the path in
// the path's frame: x to the right, y up. Each time it writes the pose it raises `onMoved`; when a
// movement brings it to the end (fraction 1, or 0 when the speed is negative) it stops there and
// raises `onEndReached` once, with the fraction it stopped at. It is raised again only after the
// follower has left the end (SetPercent, a new spline), so a listener may hand it the next path.
// Following a path with fewer than two points, it stands still (and warns once).
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class SplinePath;

class SplineFollower : public Component {
    ENGINE_OBJECT(SplineFollower, Component)

    // Moves along the path while true; stands still otherwise.
    bool follow = true;
    // World units per second along the path; negative moves back towards the start.
    float followSpeed = 1;

    // Raised each time the follower has written its object's pose.
    Event<> onMoved;
    // Raised once when a movement reaches the end, with the fraction reached (1, or 0 backwards).
    Event<double> onEndReached;

    SplinePath* spline() const { return spline_.get(); }
    // Follows another path (null for none), keeping the fraction, and rebuilds its samples now.
    void SetSpline(SplinePath* spline);
    // Rebuilds the followed path's samples now (after its points or placement changed).
    void RebuildImmediate();
    // World length of the followed path between two fractions; 0 without a path.
    double CalculateLength(double from = 0, double to = 1) const;

    // Puts the object at a fraction (clamped to 0..1) at once, as a teleport: physics places its
    // colliders there without sweeping through what lies between. Raises `onMoved`.
    void SetPercent(double percent);
    double GetPercent() const { return percent_; }
    // World distance from the path's start to the follower's place.
    double Distance() const { return CalculateLength(0, percent_); }

    // x sideways (to the right), y up, in world units; writing it moves the object at once when the
    // follower stands on a valid path.
    Vec2 offset() const { return offset_; }
    void SetOffset(const Vec2& offset);

    void Validate(ValidationReport& report) const override;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    // The followed path when it can be followed; warns once otherwise.
    SplinePath* UsablePath();
    void ApplyPose(SplinePath& path, bool teleport);

    Ref<SplinePath> spline_;
    Vec2 offset_{0, 0};
    // The fraction the follower starts at when it is created.
    double startPercent_ = 0;
    // Whether the follower also turns its object to face along the path.
    bool applyRotation_ = true;

    double percent_ = 0;
    bool warnedUnusable_ = false;
};

}  // namespace engine
