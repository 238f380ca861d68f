/*
 * Keeps control points and their settings, with a cached curve built from them. Queries go through
 * curve(), which rebuilds when the transform's version differs from the one last built for. The
 * setters only mark the cache as stale, so several changes in a row cost one rebuild.
 */
#include "engine/spline/spline_path.h"

#include <string>

#include "engine/core/transform.h"
#include "engine/core/type_builder.h"

namespace engine {

ENGINE_DEFINE_TYPE(SplinePath, "SplinePath") {
    type.Field("points", &SplinePath::points_)
        .Field("closed", &SplinePath::closed_)
        .Field("samplesPerSegment", &SplinePath::samplesPerSegment_);
}

void SplinePath::SetPoints(std::vector<Vec3> localPoints) {
    points_ = std::move(localPoints);
    Invalidate();
}

void SplinePath::SetClosed(bool closed) {
    closed_ = closed;
    Invalidate();
}

void SplinePath::Rebuild() const {
    const Transform& t = transform();
    curve_.Build(points_, closed_, samplesPerSegment_, t.localToWorldMatrix());
    // Without this record, curve() would rebuild on each query.
    builtVersion_ = t.Version();
}

// The reference is to the cache itself, so a later rebuild changes what it shows.
const SplineCurve& SplinePath::curve() const {
    if (builtVersion_ != transform().Version()) Rebuild();
    return curve_;
}

double SplinePath::Length() const {
    return curve().Length();
}
double SplinePath::LengthBetween(double from, double to) const {
    return curve().LengthBetween(from, to);
}
Vec3 SplinePath::PositionAt(double fraction) const {
    return curve().PositionAt(fraction);
}
Vec3 SplinePath::DirectionAt(double fraction) const {
    return curve().DirectionAt(fraction);
}
SplineFrame SplinePath::FrameAt(double fraction) const {
    return curve().FrameAt(fraction);
}

void SplinePath::Validate(ValidationReport& report) const {
    // Points are counted before repeats are merged: two equal points pass, though their curve has
    // no length.
    if (!IsValid())
        report.Problem(*this, "the spline path has " + std::to_string(points_.size()) +
                                  " control point(s); it needs at least 2");
    for (size_t i = 0; i < points_.size(); ++i)
        if (!IsFinite(points_[i]))
            report.Problem(*this, "control point " + std::to_string(i) + " is not a finite number");
}

}  // namespace engine
