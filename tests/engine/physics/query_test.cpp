/*
 * Exercises the physics world's ray and sphere-sweep queries, which take an origin, a direction,
 * an optional reach, a layer mask and a trigger setting. One fixture lays a row of colliders along
 * +z before each test, so that expected distances follow from positions and half sizes. A
 * table-driven suite reuses that row to vary the filters. The last fixture starts without the row
 * and lets spinning bodies fall first, then compares query results with the transforms the
 * simulation left.
 */
#include <cmath>

#include "engine/core/log.h"
#include "physics_test_support.h"

namespace {

using namespace engine;

class Queries : public physics_test::PhysicsFixture {
protected:
    // Along +z: a solid box at 5 (layer 1), a trigger sphere at 10 (layer 2), a solid box at 15
    // (layer 3), each one unit deep, and a small box beside the line at x = 0.8 (layer 4).
    void SetUp() override {
        Box(Object("Near", {0, 0, 5}, 1), {1, 1, 1});
        Sphere(Object("Trigger", {0, 0, 10}, 2), 0.5f, true);
        Box(Object("Far", {0, 0, 15}, 3), {1, 1, 1});
        Box(Object("Beside", {0.8f, 0, 20}, 4), {0.4f, 0.4f, 0.4f});
    }
    // Keeps the order of the hits, so comparing the result checks sorting as well as membership. A
    // hit without a collider becomes "?", which fails the comparison instead of dereferencing
    // null.
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h.collider ? h.collider->gameObject().name() : "?");
        return out;
    }
};

TEST_F(Queries, ARayReportsTheNearestHitWithPointNormalAndDistance) {
    auto hit = physics.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "Near");
    // The box is centred at z = 5 with half depth 0.5, so its near face is at 4.5.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1, 1e-3f);
    EXPECT_FALSE(hit->rigidbody);
}

TEST_F(Queries, RaycastAllIsSortedAndStopsAtTheDistance) {
    EXPECT_EQ(Names(physics.RaycastAll({0, 0, 0}, {0, 0, 2})),
              (std::vector<std::string>{"Near", "Trigger", "Far"}));
    // The trigger sphere begins at 10 - 0.5 = 9.5, so a reach of 9.4 ends just before it.
    EXPECT_EQ(Names(physics.RaycastAll({0, 0, 0}, {0, 0, 1}, 9.4f)), (std::vector<std::string>{"Near"}));
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 4.4f));
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, -1}));
    // A ray that starts inside a shape does not hit that shape.
    EXPECT_EQ(Names(physics.RaycastAll({0, 0, 5}, {0, 0, 1})), (std::vector<std::string>{"Trigger", "Far"}));
}

struct MaskCase {
    // Bit n admits layer n: 1u << 3 leaves only "Far", which is on layer 3.
    LayerMask mask;
    QueryTriggerInteraction triggers;
    // Decides the outcome only when triggers is UseGlobal; the Ignore and Collide rows set it to
    // the opposite to show that the argument of the call wins.
    bool globalHitsTriggers;
    std::vector<std::string> expected;
};

class QueryFiltering : public Queries, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(QueryFiltering, LayerMaskAndTriggerSetting) {
    const MaskCase& row = GetParam();
    physics.queriesHitTriggers = row.globalHitsTriggers;
    // "Beside" is missing even from the kAllLayers rows because it spans x = 0.6 to 1.0, off the
    // ray at x = 0.
    EXPECT_EQ(Names(physics.RaycastAll({0, 0, 0}, {0, 0, 1}, 100, row.mask, row.triggers)), row.expected);
}

using QTI = QueryTriggerInteraction;
INSTANTIATE_TEST_SUITE_P(
    Rows, QueryFiltering,
    ::testing::Values(MaskCase{kAllLayers, QTI::UseGlobal, true, {"Near", "Trigger", "Far"}},
                      MaskCase{kAllLayers, QTI::UseGlobal, false, {"Near", "Far"}},
                      MaskCase{kAllLayers, QTI::Ignore, true, {"Near", "Far"}},
                      MaskCase{kAllLayers, QTI::Collide, false, {"Near", "Trigger", "Far"}},
                      MaskCase{1u << 3, QTI::UseGlobal, true, {"Far"}},
                      MaskCase{(1u << 2) | (1u << 3), QTI::UseGlobal, true, {"Trigger", "Far"}},
                      MaskCase{0, QTI::Collide, true, {}}));

TEST_F(Queries, ASphereSweepHitsWhatTheRayPassesBy) {
    EXPECT_EQ(Names(physics.RaycastAll({0, 0, 17}, {0, 0, 1})), std::vector<std::string>{});
    // The box's nearest edge is 0.6 from the line, so a radius of 0.7 reaches it, while the 0.1
    // used at the end does not.
    auto hit = physics.SphereCast({0, 0, 17}, 0.7f, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "Beside");
    // The sphere's centre stops where its surface first touches the box's near face (z = 19.8).
    EXPECT_GT(hit->distance, 2.0f);
    // Contact is on the edge at x = 0.6, so the centre stops sqrt(0.49 - 0.36), about 0.36, before
    // z = 19.8: a distance near 2.44.
    EXPECT_LT(hit->distance, 2.8f);
    EXPECT_NEAR(hit->point.z, 19.8f, 0.05f);
    EXPECT_EQ(Names(physics.SphereCastAll({0, 0, 0}, 0.7f, {0, 0, 1}, 100, ~(1u << 2))),
              (std::vector<std::string>{"Near", "Far", "Beside"}));
    EXPECT_FALSE(physics.SphereCast({0, 0, 17}, 0.1f, {0, 0, 1}));
}

TEST_F(Queries, QueriesSeeTransformsMovedThisFrame) {
    auto* mover = Object("Mover", {0, 0, 2});
    Box(mover, {1, 1, 1});
    Step();
    // No step follows this move. A query using the stepped position would report 1.5 rather than 3
    // - 0.5 = 2.5.
    mover->transform().SetPosition({0, 0, 3});
    auto hit = physics.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "Mover");
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
}

TEST_F(Queries, UnusableInputGivesNoHitAndAWarning) {
    std::vector<std::string> warnings;
    log::ScopedSink sink([&](log::Severity, std::string_view m) { warnings.emplace_back(m); });
    EXPECT_FALSE(physics.Raycast({NAN, 0, 0}, {0, 0, 1}));
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, INFINITY, 1}));
    EXPECT_FALSE(physics.SphereCast({0, 0, 0}, -1, {0, 0, 1}));
    // One warning for each rejected call: a NaN origin, an infinite direction and a negative
    // radius.
    EXPECT_EQ(warnings.size(), 3u);
    // Harmless ones give no hit quietly.
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, -5));
    EXPECT_EQ(warnings.size(), 3u);
    // An infinite distance is a long one.
    EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, INFINITY));
}

// The query world follows a turning, falling body, whether its collider sits at the body's pose
// or off it.
class MovingQueries : public physics_test::PhysicsFixture {};

TEST_F(MovingQueries, QueriesSeeABodysCollidersWhereTheStepLeftThem) {
    struct Case {
        const char* name;
        engine::Vec3 start;
        engine::Vec3 center;
    };
    // The starts lie 10 apart in z, so neither body gets in the way of the other's fall or
    // downward ray.
    const Case cases[] = {{"AtBody", {0, 10, 0}, {0, 0, 0}}, {"OffBody", {0, 10, 10}, {2, 0, 0}}};
    std::vector<engine::BoxCollider*> colliders;
    for (const Case& c : cases) {
        auto* go = Object(c.name, c.start);
        colliders.push_back(Box(go, {1, 1, 1}));
        colliders.back()->SetCenter(c.center);
        auto* body = Body(go, false);
        body->SetSleepThreshold(0);
        body->SetAngularVelocity({0, 1, 0});
    }
    Step(30);
    for (engine::BoxCollider* collider : colliders) {
        SCOPED_TRACE(collider->gameObject().name());
        // The collider's centre is local to the object, so it goes through the turned and fallen
        // transform to give the expected world position.
        const engine::Vec3 at = collider->transform().TransformPoint(collider->center());
        ASSERT_LT(at.y, 9.5f);  // it fell
        auto hit = physics.Raycast({at.x, 20, at.z}, {0, -1, 0});
        ASSERT_TRUE(hit);
        EXPECT_EQ(&hit->collider->gameObject(), &collider->gameObject());
        // Spin about y keeps the top face level, half a unit above the centre. A query stuck at
        // the starting pose would report 10.5, whereas here the top must be below 10.
        EXPECT_NEAR(hit->point.y, at.y + 0.5f, 0.05f);
    }
}

}  // namespace
