// A spline path: a smooth curve through control points placed in its object's local space.
//
// Positions along the path are fractions of its world length (0 start, 1 end), so equal steps of
// the fraction are equal distances and `Length() * fraction` is the distance from the start. The
// arc-length table is rebuilt lazily when the points, the closed flag or the object's world
// placement change (a moved track measures and answers in its new place), or at once by Rebuild().
// A path needs at least two control points; with fewer it has no length and Validate reports it.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/spline/spline_curve.h"

namespace engine {

class SplinePath : public Component {
    ENGINE_OBJECT(SplinePath, Component)

    const std::vector<Vec3>& points() const { return points_; }
    void SetPoints(std::vector<Vec3> localPoints);
    // A closed path runs on from its last point back to its first.
    bool closed() const { return closed_; }
    void SetClosed(bool closed);
    // At least two control points.
    bool IsValid() const { return points_.size() >= 2; }

    // Rebuilds the arc-length table now.
    void Rebuild() const;

    // World length, and the world length between two fractions (either order; clamped to 0..1).
    double Length() const;
    double LengthBetween(double from, double to) const;

    // World-space position and unit directions at a fraction (clamped to 0..1). Up leans towards the
    // object's up axis and right completes the frame, so a track ribbon can be laid along it.
    Vec3 PositionAt(double fraction) const;
    Vec3 DirectionAt(double fraction) const;
    Vec3 UpAt(double fraction) const { return FrameAt(fraction).up; }
    Vec3 RightAt(double fraction) const { return FrameAt(fraction).right; }
    SplineFrame FrameAt(double fraction) const;

    // The world-space curve, up to date.
    const SplineCurve& curve() const;

    void Validate(ValidationReport& report) const override;

private:
    void Invalidate() { builtVersion_ = kNeverBuilt; }

    static constexpr uint64_t kNeverBuilt = ~uint64_t{0};

    std::vector<Vec3> points_;
    bool closed_ = false;
    int samplesPerSegment_ = SplineCurve::kDefaultSamplesPerSegment;

    mutable SplineCurve curve_;
    // The transform version the table was built for; settings read from data start unbuilt.
    mutable uint64_t builtVersion_ = kNeverBuilt;
};

}  // namespace engine
