/*
 * Turns control points into cubic segments and a table of cumulative world length, then answers
 * queries by fraction of that length. Build fills both; for position and direction, Locate maps
 * the fraction to a segment and its parameter, and the segment's polynomial gives the point or
 * slope, which is then carried to world space. With fewer than two distinct points there are no
 * segments, and the queries fall back to the single point and the space's own axes.
 */
#include "engine/spline/spline_curve.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Below this squared distance two control points are the same point.
constexpr float kSamePoint = 1e-12f;

// Knot spacing of the centripetal parametrisation: the square root of the chord length.
float KnotStep(const Vec3& a, const Vec3& b) {
    // The floor keeps the step above zero, because Build divides by it. A chord of length 4 gives
    // a step of 2.
    return std::max(std::sqrt(glm::length(b - a)), 1e-4f);
}

Vec3 SafeNormalize(const Vec3& v, const Vec3& fallback) {
    float len = glm::length(v);
    return len > 1e-8f ? v / len : fallback;
}

}  // namespace

void SplineCurve::Build(const std::vector<Vec3>& points, bool closed, int samplesPerSegment,
                        const Mat4& toWorld) {
    samples_ = std::clamp(samplesPerSegment, 2, 1024);
    toWorld_ = toWorld;
    // The 3x3 part leaves out the translation, which must not affect directions and slopes.
    linear_ = glm::mat3(toWorld);
    spaceForward_ = SafeNormalize(linear_ * kForward, kForward);
    spaceUp_ = SafeNormalize(linear_ * kUp, kUp);
    spaceRight_ = SafeNormalize(linear_ * kRight, kRight);
    segments_.clear();
    distances_.clear();

    std::vector<Vec3> p;
    p.reserve(points.size());
    for (const Vec3& q : points)
        if (p.empty() || glm::dot(q - p.back(), q - p.back()) > kSamePoint) p.push_back(q);
    // A closed curve adds its own way back to the start, so a last point that repeats the first
    // would make a closing segment of no length.
    if (closed && p.size() > 1 && glm::dot(p.front() - p.back(), p.front() - p.back()) <= kSamePoint)
        p.pop_back();
    unique_ = p.size();
    onlyPoint_ = p.empty() ? Vec3(0) : p.front();
    if (p.size() < 2) {
        distances_.push_back(0);
        return;
    }

    const size_t n = p.size();
    // Closing adds the segment from the last point to the first: 4 points give 4 segments closed,
    // 3 open.
    const size_t count = closed ? n : n - 1;
    // Neighbours may lie outside the list. A closed curve wraps; the remainder is taken twice
    // because it is negative for a negative i: with n = 4, -1 becomes 3. An open curve mirrors:
    // points at 2 and 5 put the one before them at -1.
    auto at = [&](long i) -> Vec3 {
        if (closed)
            return p[static_cast<size_t>((i % static_cast<long>(n) + static_cast<long>(n)) %
                                         static_cast<long>(n))];
        if (i < 0) return 2.0f * p[0] - p[1];
        if (i >= static_cast<long>(n)) return 2.0f * p[n - 1] - p[n - 2];
        return p[static_cast<size_t>(i)];
    };
    segments_.reserve(count);
    for (size_t s = 0; s < count; ++s) {
        long i = static_cast<long>(s);
        Vec3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        float t01 = KnotStep(p0, p1), t12 = KnotStep(p1, p2), t23 = KnotStep(p2, p3);
        // Hermite tangents of the centripetal curve, scaled to the segment's own 0..1 parameter.
        Vec3 m1 = ((p1 - p0) / t01 - (p2 - p0) / (t01 + t12) + (p2 - p1) / t12) * t12;
        Vec3 m2 = ((p2 - p1) / t12 - (p3 - p1) / (t12 + t23) + (p3 - p2) / t23) * t12;
        // The coefficients give At(0) = p1 and At(1) = p2, with slopes m1 and m2 there, so
        // neighbouring segments meet at the shared control point.
        Segment seg;
        seg.a = p1;
        seg.b = m1;
        seg.c = -3.0f * p1 + 3.0f * p2 - 2.0f * m1 - m2;
        seg.d = 2.0f * p1 - 2.0f * p2 + m1 + m2;
        segments_.push_back(seg);
    }

    distances_.reserve(count * static_cast<size_t>(samples_) + 1);
    distances_.push_back(0);
    Vec3 previous = ToWorldPoint(segments_[0].a);
    double total = 0;
    for (const Segment& seg : segments_)
        for (int j = 1; j <= samples_; ++j) {
            // j starts at 1 because a segment's start is already in the table as the end of the
            // one before: 3 segments of 32 samples give 97 entries.
            Vec3 q = ToWorldPoint(seg.At(static_cast<float>(j) / static_cast<float>(samples_)));
            total += glm::length(q - previous);
            distances_.push_back(total);
            previous = q;
        }

    const size_t slices = distances_.size();
    sliceStart_.assign(slices, 0);
    // Slice starts only grow, so index never has to go back and one pass fills the table.
    uint32_t index = 0;
    for (size_t b = 0; b < slices; ++b) {
        double start = total * static_cast<double>(b) / static_cast<double>(slices);
        while (index + 1 < distances_.size() && distances_[index + 1] <= start) ++index;
        sliceStart_[b] = index;
    }
}

double SplineCurve::LengthBetween(double from, double to) const {
    return std::fabs(Clamp01(to) - Clamp01(from)) * Length();
}

// Needs at least one segment, which callers check first: with a single table entry, last - 1 would
// wrap around.
void SplineCurve::Locate(double fraction, size_t& segment, float& u) const {
    const double length = Length();
    const double target = Clamp01(fraction) * length;
    const size_t last = distances_.size() - 1;
    // The last sample whose distance is not beyond the target.
    size_t index = 0;
    if (length > 0) {
        // At fraction 1 the product equals the slice count, one past the end, so it is limited to
        // the last slice.
        size_t slice =
            std::min(sliceStart_.size() - 1,
                     static_cast<size_t>(target / length * static_cast<double>(sliceStart_.size())));
        index = sliceStart_[slice];
        while (index < last && distances_[index + 1] <= target) ++index;
    }
    double within = 0;
    // The last sample has no interval after it, so the end is expressed as the full end of the
    // interval before. With 2 segments of 32 samples, index 64 becomes 63 with within 1, giving
    // segment 1 and u = 1.
    if (index >= last) {
        index = last - 1;
        within = 1;
    } else {
        double span = distances_[index + 1] - distances_[index];
        within = span > 0 ? (target - distances_[index]) / span : 0;
    }
    size_t samples = static_cast<size_t>(samples_);
    segment = index / samples;
    // With 32 samples, index 40 and within 0.5 give segment 1 and u = 8.5 / 32, about 0.27.
    u = static_cast<float>((static_cast<double>(index % samples) + within) / static_cast<double>(samples_));
}

Vec3 SplineCurve::PositionAt(double fraction) const {
    if (segments_.empty()) return ToWorldPoint(onlyPoint_);
    size_t s;
    float u;
    Locate(fraction, s, u);
    return ToWorldPoint(segments_[s].At(u));
}

Vec3 SplineCurve::DirectionAt(double fraction) const {
    if (segments_.empty()) return spaceForward_;
    size_t s;
    float u;
    Locate(fraction, s, u);
    return DirectionOf(s, u, fraction);
}

Vec3 SplineCurve::DirectionOf(size_t segment, float u, double fraction) const {
    Vec3 slope = linear_ * segments_[segment].Slope(u);
    if (glm::dot(slope, slope) > 1e-12f) return glm::normalize(slope);
    // A stationary point of the parameter: use the chord of nearby samples instead.
    double f = Clamp01(fraction);
    // Half an average sample interval to each side; at the ends of the curve the chord reaches to
    // one side only.
    double step = 0.5 / static_cast<double>(distances_.size());
    return SafeNormalize(PositionAt(std::min(1.0, f + step)) - PositionAt(std::max(0.0, f - step)),
                         spaceForward_);
}

SplineFrame SplineCurve::FrameAt(double fraction) const {
    SplineFrame frame;
    if (segments_.empty()) {
        frame.position = PositionAt(fraction);
        frame.forward = DirectionAt(fraction);
    } else {
        size_t s;
        float u;
        Locate(fraction, s, u);
        frame.position = ToWorldPoint(segments_[s].At(u));
        frame.forward = DirectionOf(s, u, fraction);
    }
    Vec3 right = glm::cross(spaceUp_, frame.forward);
    if (glm::dot(right, right) < 1e-10f) {
        // Running straight up or down: keep the space's right axis, made square to the direction.
        right = spaceRight_ - glm::dot(spaceRight_, frame.forward) * frame.forward;
    }
    frame.right = SafeNormalize(right, kRight);
    // Needs no normalising: perpendicular unit vectors have a unit cross product.
    frame.up = glm::cross(frame.forward, frame.right);
    return frame;
}

}  // namespace engine
