// A smooth curve through control points, measured by arc length.
//
// The curve is a centripetal Catmull-Rom spline: it passes through every control point, has no
// cusps or loops inside a segment, and stays close to the polyline where points are unevenly
// spaced. Open curves get mirrored end points, so a curve of two points is the straight segment
// between them. Repeated consecutive points are merged.
//
// Positions along the curve are fractions of its arc length (0 start, 1 end), read from a table of
// samples, so equal steps of the fraction are equal distances. The table is built in the space
// given by `toWorld` (usually an object's local-to-world matrix), so lengths are world lengths.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// Where a point of the curve is and how the curve runs there; unit vectors, world space.
struct SplineFrame {
    Vec3 position{0};
    Vec3 forward{kForward};
    Vec3 up{kUp};
    Vec3 right{kRight};
};

class SplineCurve {
public:
    static constexpr int kDefaultSamplesPerSegment = 32;

    SplineCurve() = default;
    // `samplesPerSegment` is clamped to 2..1024.
    void Build(const std::vector<Vec3>& points, bool closed,
               int samplesPerSegment = kDefaultSamplesPerSegment, const Mat4& toWorld = Mat4(1));

    // Control points after merging repeats (at least 2 make a curve with a direction).
    size_t UniquePointCount() const { return unique_; }
    size_t SegmentCount() const { return segments_.size(); }
    // World length of the whole curve.
    double Length() const { return distances_.empty() ? 0.0 : distances_.back(); }
    // World length between two fractions, in either order; fractions are clamped to 0..1.
    double LengthBetween(double from, double to) const;

    // Fractions are clamped to 0..1. A curve without control points sits at the origin of its space.
    Vec3 PositionAt(double fraction) const;
    // The unit direction of travel.
    Vec3 DirectionAt(double fraction) const;
    // Position and frame; `up` leans towards the space's up axis (+y of `toWorld`).
    SplineFrame FrameAt(double fraction) const;

private:
    // p(u) = a + u (b + u (c + u d)), u in 0..1, in the points' own space.
    struct Segment {
        Vec3 a, b, c, d;
        Vec3 At(float u) const { return a + u * (b + u * (c + u * d)); }
        Vec3 Slope(float u) const { return b + u * (2.0f * c + 3.0f * u * d); }
    };
    // The segment and its parameter at an arc-length fraction.
    void Locate(double fraction, size_t& segment, float& u) const;
    Vec3 DirectionOf(size_t segment, float u, double fraction) const;
    Vec3 ToWorldPoint(const Vec3& p) const { return Vec3(toWorld_ * Vec4(p, 1)); }

    std::vector<Segment> segments_;
    // Cumulative world length at each sample: segments * samples + 1 entries.
    std::vector<double> distances_;
    // For each of as many equal slices of the length, the last sample at or before the slice's
    // start: a lookup then scans a sample or two instead of searching the whole table.
    std::vector<uint32_t> sliceStart_;
    int samples_ = kDefaultSamplesPerSegment;
    size_t unique_ = 0;
    Vec3 onlyPoint_{0};
    Mat4 toWorld_{1};
    glm::mat3 linear_{1};
    // The space's unit axes in world space.
    Vec3 spaceForward_{kForward};
    Vec3 spaceUp_{kUp};
    Vec3 spaceRight_{kRight};
};

}  // namespace engine
