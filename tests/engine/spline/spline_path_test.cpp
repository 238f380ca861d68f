// Lengths, positions and frames of spline paths.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/spline/spline_curve.h"
#include "engine/spline/spline_path.h"
#include "support/vec_near.h"

namespace {

using engine::SplinePath;
using engine::Vec3;

using vec_test::ExpectNear;

// Points lie in the xz plane, starting at +x and turning towards +z. The first point is not
// repeated at the end, so the curve must be built as closed to get its last arc. With a count of 4
// the angles are 0, 90, 180 and 270 degrees.
std::vector<Vec3> Circle(float radius, int count) {
    std::vector<Vec3> points;
    for (int i = 0; i < count; ++i) {
        float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(count);
        points.push_back({radius * std::cos(a), 0, radius * std::sin(a)});
    }
    return points;
}

struct LengthCase {
    const char* name;
    std::vector<Vec3> points;
    bool closed;
    double expected;
    // An absolute difference in units of length, not a share of the expected length.
    double tolerance;
};

TEST(SplineCurve, LengthsOfKnownShapes) {
    const LengthCase cases[] = {
        {"a straight path of length 10", {{0, 0, 0}, {0, 0, 10}}, false, 10, 1e-3},
        {"a diagonal straight path", {{1, 1, 1}, {4, 5, 1}}, false, 5, 1e-3},
        {"unevenly spaced points on a line", {{0, 0, 0}, {0, 0, 1}, {0, 0, 3}, {0, 0, 10}}, false, 10, 1e-3},
        {"repeated points are merged", {{0, 0, 0}, {0, 0, 0}, {6, 0, 0}, {6, 0, 0}}, false, 6, 1e-3},
        {"a circle of radius 5 through 16 points", Circle(5, 16), true, 10 * std::numbers::pi,
         10 * std::numbers::pi * 2e-3},
        {"one point has no length", {{3, 3, 3}}, false, 0, 0},
        {"no points", {}, false, 0, 0},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SplineCurve curve;
        curve.Build(c.points, c.closed);
        // The circle's tolerance is about 0.063 on 31.416. Straight chords between its 16 points
        // would add up to about 31.21, off by 0.2, so the case passes only if the curve really
        // bends between them. The diagonal is a 3-4-5 triangle.
        EXPECT_NEAR(curve.Length(), c.expected, c.tolerance);
    }
}

TEST(SplineCurve, PassesThroughItsControlPoints) {
    const std::vector<Vec3> points = {{0, 0, 0}, {2, 1, 4}, {5, 0, 5}, {9, -1, 3}};
    engine::SplineCurve curve;
    curve.Build(points, false);
    // Fractions 0 and 1 must give the two end points themselves. The points between have no known
    // fraction, so they are searched for below.
    ExpectNear(curve.PositionAt(0), points.front(), 1e-5f);
    ExpectNear(curve.PositionAt(1), points.back(), 1e-4f);
    for (const Vec3& p : points) {
        // Some fraction of the curve comes within a sample's reach of every control point.
        float nearest = 1e9f;
        for (int i = 0; i <= 4000; ++i)
            nearest = std::min(nearest, glm::length(curve.PositionAt(i / 4000.0) - p));
        // The straight distances between the points add up to about 12.5 units, so 4000 steps lie
        // roughly 0.003 apart. A curve through the point therefore comes well within 0.01.
        EXPECT_LT(nearest, 0.01f);
    }
}

TEST(SplineCurve, EqualStepsOfTheFractionAreEqualDistances) {
    // Sharply uneven spacing: a naive parameter would crawl on the short segments.
    engine::SplineCurve curve;
    curve.Build({{0, 0, 0}, {0.5f, 0, 0.5f}, {8, 0, 2}, {9, 0, 9}, {0, 0, 12}}, false);
    const int steps = 100;
    const double expected = curve.Length() / steps;
    for (int i = 0; i < steps; ++i) {
        // Measures the straight line between neighbouring samples, which is slightly shorter than
        // the arc where the curve bends. The 2 % tolerance leaves room for that.
        double d = glm::length(curve.PositionAt((i + 1.0) / steps) - curve.PositionAt(i / double(steps)));
        EXPECT_NEAR(d, expected, expected * 0.02) << "step " << i;
    }
}

TEST(SplineCurve, LengthBetweenFractions) {
    engine::SplineCurve curve;
    curve.Build(Circle(3, 8), true);
    const double whole = curve.Length();
    EXPECT_NEAR(curve.LengthBetween(0, 1), whole, 1e-9);
    // By the symmetry of a closed circle, the stretch from 0.25 to 0.75 is half of it.
    EXPECT_NEAR(curve.LengthBetween(0.25, 0.75), whole / 2, 1e-9);
    // Swapped fractions give the same positive length, not a negative one and not the way round
    // through the start.
    EXPECT_NEAR(curve.LengthBetween(0.75, 0.25), whole / 2, 1e-9);
    // Fractions outside 0 to 1 are clamped, so -1 to 2 measures the whole curve once, not three
    // times.
    EXPECT_NEAR(curve.LengthBetween(-1, 2), whole, 1e-9);
}

TEST(SplineCurve, FramesAreSquareAndLeanTowardsUp) {
    engine::SplineCurve straight;
    // A level path along +z has to give exactly the engine's own axes, which fixes the handedness
    // of the frame as well as its directions.
    straight.Build({{0, 0, 0}, {0, 0, 10}}, false);
    engine::SplineFrame f = straight.FrameAt(0.5);
    ExpectNear(f.position, {0, 0, 5}, 1e-4f);
    ExpectNear(f.forward, engine::kForward, 1e-5f);
    ExpectNear(f.up, engine::kUp, 1e-5f);
    ExpectNear(f.right, engine::kRight, 1e-5f);

    engine::SplineCurve wavy;
    wavy.Build({{0, 0, 0}, {3, 2, 4}, {-2, 5, 8}, {0, 0, 12}, {0, 10, 12}}, false);
    // Tests unit length and right angles along the whole curve, including fraction 1, where the
    // path is vertical.
    for (int i = 0; i <= 50; ++i) {
        engine::SplineFrame g = wavy.FrameAt(i / 50.0);
        EXPECT_NEAR(glm::length(g.forward), 1, 1e-4);
        EXPECT_NEAR(glm::length(g.up), 1, 1e-4);
        EXPECT_NEAR(glm::length(g.right), 1, 1e-4);
        EXPECT_NEAR(glm::dot(g.forward, g.up), 0, 1e-4);
        EXPECT_NEAR(glm::dot(g.forward, g.right), 0, 1e-4);
        EXPECT_GE(g.up.y, -1e-4f);  // never upside down
    }
    // The last segment climbs straight up: the frame stays defined.
    engine::SplineFrame top = wavy.FrameAt(1);
    // Here forward is parallel to world up, so a cross product of the two vanishes and cannot
    // supply the right axis. The last pass of the loop above already checked that up and right
    // have unit length at this fraction.
    ExpectNear(top.forward, engine::kUp, 1e-3f);
    EXPECT_NEAR(glm::dot(top.up, top.right), 0, 1e-4);
}

TEST(SplinePath, MeasuresAndAnswersInWorldSpace) {
    engine::World world;
    engine::GameObject* go = world.CreateObject("Track");
    go->transform().SetPosition({100, 0, 0});
    go->transform().SetEulerAngles({0, 90, 0});  // local +z runs along world +x
    go->transform().SetLocalScale(Vec3(2));
    auto* path = go->AddComponent<SplinePath>();
    path->SetPoints({{0, 0, 0}, {0, 0, 5}});
    // Five local units times the scale of 2 give 10 world units. The end is therefore at x = 100 +
    // 10 = 110.
    EXPECT_NEAR(path->Length(), 10, 1e-3);
    ExpectNear(path->PositionAt(1), {110, 0, 0}, 1e-3f);
    ExpectNear(path->DirectionAt(0.3), {1, 0, 0}, 1e-4f);
    // Travelling along +x with +y up, the right side is -z. This comes from the object's rotation,
    // as the local path still runs along +z.
    ExpectNear(path->RightAt(0.3), {0, 0, -1}, 1e-4f);
    ExpectNear(path->UpAt(0.3), {0, 1, 0}, 1e-4f);

    // Moving the object moves the path; changing the points re-measures it.
    go->transform().SetPosition({0, 0, 0});
    // The path is not told about the move: its next answer must already use the object's new
    // transform.
    ExpectNear(path->PositionAt(0), {0, 0, 0}, 1e-4f);
    path->SetPoints({{0, 0, 0}, {0, 0, 1}});
    // One local unit is 2 in the world, as the scale of 2 still applies after the move.
    EXPECT_NEAR(path->Length(), 2, 1e-4);
}

TEST(SplinePath, ValidateReportsTooFewPoints) {
    engine::World world;
    auto* path = world.CreateObject("Track")->AddComponent<SplinePath>();
    path->SetPoints({{0, 0, 0}});
    engine::ValidationReport report;
    path->Validate(report);
    ASSERT_EQ(report.Problems().size(), 1u);
    EXPECT_NE(report.Problems()[0].find("at least 2"), std::string::npos) << report.Problems()[0];
    // A single point is kept without an error, but the path counts as invalid and measures 0, so
    // callers can ask before using it.
    EXPECT_FALSE(path->IsValid());
    EXPECT_EQ(path->Length(), 0);

    path->SetPoints({{0, 0, 0}, {1, 0, 0}});
    // A fresh report, because the first one still holds the problem found earlier.
    engine::ValidationReport clean;
    path->Validate(clean);
    EXPECT_TRUE(clean.Problems().empty());
}

}  // namespace
