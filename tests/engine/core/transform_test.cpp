// Transforms: hierarchy, world and local placement, reparenting, Euler angles.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "support/vec_near.h"

namespace {

using engine::Quat;
using engine::Vec3;

using vec_test::ExpectNear;
// Two rotations are the same when they turn every axis the same way (q and -q are equal).
void ExpectSameRotation(const Quat& a, const Quat& b, float eps = 1e-4f) {
    // For unit quaternions the dot product is the cosine of half the angle between them, and its
    // absolute value treats q and -q alike. Near 1 the cosine is flat: the default tolerance of
    // 0.0001 accepts rotations up to about 1.6 degrees apart.
    EXPECT_NEAR(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f, eps);
}

// Makes objects in a world of its own, which no test here steps by a frame. Make sets local values
// on an object without a parent, so they are world values too until the test attaches it. Names
// may repeat, since loops make new objects in the same world on each pass.
class TransformTest : public ::testing::Test {
protected:
    engine::Transform& Make(const char* name, Vec3 pos, Vec3 euler = {}, Vec3 scale = {1, 1, 1}) {
        engine::Transform& t = world.CreateObject(name)->transform();
        t.SetLocalPosition(pos);
        t.SetLocalEulerAngles(euler);
        t.SetLocalScale(scale);
        return t;
    }
    engine::World world;
};

TEST_F(TransformTest, ChildPlacementComposesWithItsParent) {
    engine::Transform& parent = Make("p", {10, 0, 0}, {0, 90, 0}, {2, 2, 2});
    engine::Transform& child = Make("c", {0, 0, 1});
    // False keeps the local values, so the child moves: its offset (0, 0, 1) is scaled to (0, 0,
    // 2), turned to (2, 0, 0) and added to (10, 0, 0).
    child.SetParent(&parent, false);
    // +z of the parent points along +x after a 90 degree turn about y; scale 2 doubles the offset.
    ExpectNear(child.position(), {12, 0, 0});
    ExpectNear(child.forward(), {1, 0, 0});
    ExpectNear(child.lossyScale(), {2, 2, 2});
    // The way back undoes the same steps in reverse and must return the local offset.
    ExpectNear(parent.InverseTransformPoint(child.position()), {0, 0, 1});

    parent.SetPosition({0, 5, 0});
    ExpectNear(child.position(), {2, 5, 0});  // moving the parent moves the child
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacementOrTheLocalOneWhenAsked) {
    struct Case {
        bool keepWorld;
        Vec3 expectedWorld;
        Vec3 expectedLocal;
    };
    // Keeping the world place: (1, 2, 3) less the parent's (3, 0, 2) is (-2, 2, 1); turned back by
    // 90 degrees that is (-1, 2, -2), and halved (-0.5, 1, -1). Keeping the local one: (1, 2, 3)
    // doubles to (2, 4, 6), turns to (6, 4, -2) and lands on (9, 4, 0).
    for (const Case& c : {Case{true, {1, 2, 3}, {-0.5f, 1, -1}}, Case{false, {9, 4, 0}, {1, 2, 3}}}) {
        engine::Transform& parent = Make("p", {3, 0, 2}, {0, 90, 0}, {2, 2, 2});
        engine::Transform& child = Make("c", {1, 2, 3}, {0, 45, 0});
        // Read before the reparenting, as it is the reference for the case that keeps the world
        // placement.
        Quat worldRotationBefore = child.rotation();
        child.SetParent(&parent, c.keepWorld);
        ExpectNear(child.position(), c.expectedWorld);
        ExpectNear(child.localPosition(), c.expectedLocal);
        if (c.keepWorld) {
            ExpectSameRotation(child.rotation(), worldRotationBefore);
            ExpectNear(child.lossyScale(), {1, 1, 1});
        } else {
            // Both turns are about y, so the parent's 90 and the child's 45 degrees simply add up.
            ExpectSameRotation(child.rotation(), engine::EulerDegrees(0, 135, 0));
        }
        // Back to the root: keeping the world placement again changes nothing visible.
        Vec3 before = child.position();
        child.SetParent(nullptr, true);
        ExpectNear(child.position(), before);
        EXPECT_EQ(child.parent(), nullptr);
    }
}

TEST_F(TransformTest, RefusesCyclesAndNonFiniteValues) {
    engine::Transform& a = Make("a", {1, 0, 0});
    engine::Transform& b = Make("b", {0, 0, 0});
    b.SetParent(&a);
    // b is already below a, so this would close a loop; the call is ignored and a stays at the
    // root.
    a.SetParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    a.SetParent(&a);
    EXPECT_EQ(a.parent(), nullptr);
    // One bad component rejects the whole vector, and the earlier position (1, 0, 0) remains.
    a.SetLocalPosition({NAN, 0, 0});
    ExpectNear(a.position(), {1, 0, 0});
}

// Placing both at once must land exactly where the two setters in turn would (runs repeat bit
// for bit), tell the subtree once, and refuse what is not finite just as they do.
TEST_F(TransformTest, PositionAndRotationTogetherMatchTheTwoSettersInTurn) {
    struct Case {
        const char* name;
        Vec3 position;
        Quat rotation;
    };
    const Case cases[] = {
        {"finite", {1.25f, -3, 7}, engine::EulerDegrees(10, 33, -70)},
        {"position not finite", {NAN, 0, 0}, engine::EulerDegrees(0, 45, 0)},
        {"rotation not finite", {2, 0, 1}, Quat(NAN, 0, 0, 0)},
    };
    // In the two non-finite cases the valid half must still be applied, because the separate
    // setters would refuse just the bad one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Transform& parent = Make("p", {3, 1, 2}, {20, 90, 5}, {2, 0.5f, 1});
        engine::Transform& together = Make("together", {0, 0, 1}, {0, 10, 0});
        engine::Transform& inTurn = Make("inTurn", {0, 0, 1}, {0, 10, 0});
        engine::Transform& below = Make("below", {0, 1, 0});
        together.SetParent(&parent, false);
        inTurn.SetParent(&parent, false);
        below.SetParent(&together, false);
        // Read after the reparenting, so that a change seen later comes from the placement and not
        // from attaching the object.
        const uint64_t belowBefore = below.Version();
        together.SetPositionAndRotation(c.position, c.rotation);
        inTurn.SetRotation(c.rotation);
        inTurn.SetPosition(c.position);
        // Exact equality on purpose, without a tolerance. It also catches a NaN that both ways let
        // through, as NaN is not equal to itself.
        EXPECT_EQ(together.localPosition(), inTurn.localPosition());
        EXPECT_EQ(together.localRotation(), inTurn.localRotation());
        EXPECT_NE(below.Version(), belowBefore);
        // `below` sits at (0, 1, 0) in local terms, so its world position must be that point
        // carried through its parent's new placement.
        ExpectNear(below.position(), together.TransformPoint({0, 1, 0}));
    }
}

TEST_F(TransformTest, FindsChildrenByPathAndKeepsSiblingOrder) {
    engine::Transform& root = Make("root", {});
    engine::Transform& a = Make("a", {});
    engine::Transform& b = Make("b", {});
    engine::Transform& deep = Make("deep", {});
    a.SetParent(&root);
    b.SetParent(&root);
    deep.SetParent(&b);
    EXPECT_EQ(root.Find("b/deep"), &deep);
    // The path is followed from child to child: "deep" exists under b, not under a, so this finds
    // nothing.
    EXPECT_EQ(root.Find("a/deep"), nullptr);
    EXPECT_EQ(b.GetSiblingIndex(), 1u);
    // Moves b ahead of a, which changes the order that GetChild indexes.
    b.SetSiblingIndex(0);
    EXPECT_EQ(root.GetChild(0), &b);
    EXPECT_TRUE(deep.IsChildOf(root));
    EXPECT_EQ(deep.root(), &root);
}

TEST(EulerAngles, RoundTripToTheSameRotation) {
    const Vec3 cases[] = {{0, 0, 0},     {30, 0, 0},   {0, 45, 0},     {0, 0, 60},   {10, 20, 30},
                          {-30, 200, 5}, {89, 10, 20}, {90, 30, 0},    {-90, 45, 0}, {270, 0, 90},
                          {45, 45, 45},  {0, 180, 0},  {120, 300, 250}};
    for (const Vec3& degrees : cases) {
        Quat q = engine::EulerDegrees(degrees);
        Vec3 back = engine::ToEulerDegrees(q);
        SCOPED_TRACE(::testing::Message() << degrees.x << "," << degrees.y << "," << degrees.z);
        // Compares rotations rather than angles, since several triples describe one rotation:
        // (120, 300, 250) equals (60, 120, 70). At a pitch of 90 degrees yaw and roll turn about
        // the same axis, so the split between them isn't unique.
        ExpectSameRotation(engine::EulerDegrees(back), q);
        for (float v : {back.x, back.y, back.z}) {
            EXPECT_GE(v, 0.0f);
            // The upper bound is strict: a tiny negative angle wrapped by adding 360 can round to
            // exactly 360 in a float.
            EXPECT_LT(v, 360.0f);
        }
    }
}

TEST(EulerAngles, ApplyZThenXThenY) {
    // Rolling first keeps forward; pitching then turns it down; yawing last turns it sideways.
    ExpectNear(engine::EulerDegrees(0, 0, 90) * engine::kForward, engine::kForward);
    ExpectNear(engine::EulerDegrees(90, 0, 0) * engine::kForward, {0, -1, 0});
    ExpectNear(engine::EulerDegrees(0, 90, 0) * engine::kForward, {1, 0, 0});
    // The case that tells the order apart: pitching sends up to +z and the yaw then carries it to
    // +x. With the yaw first, up would end at +z.
    ExpectNear(engine::EulerDegrees(90, 90, 0) * engine::kUp, {1, 0, 0});
}

}  // namespace

namespace {

// A leaf read after each change above it: its world rotation and scale follow every ancestor's
// change and a new parent, however often they were read before.
TEST_F(TransformTest, WorldRotationAndScaleFollowEveryChangeAboveThem) {
    engine::Transform& root = Make("root", {0, 0, 0});
    engine::Transform& mid = Make("mid", {0, 0, 0});
    engine::Transform& leaf = Make("leaf", {0, 0, 0});
    engine::Transform& other = Make("other", {0, 0, 0}, {0, 0, 90}, {5, 5, 5});
    mid.SetParent(&root, false);
    leaf.SetParent(&mid, false);
    // Changes accumulate from step to step, so the expected forward and scale describe the whole
    // chain so far, not the single change.
    struct Step {
        const char* what;
        std::function<void()> change;
        Vec3 forward, scale;
    };
    const std::vector<Step> steps = {
        {"nothing", [] {}, {0, 0, 1}, {1, 1, 1}},
        {"root turns",
         [&] {
             root.SetLocalEulerAngles({0, 90, 0});
         },
         {1, 0, 0},
         {1, 1, 1}},
        {"root grows",
         [&] {
             root.SetLocalScale({2, 2, 2});
         },
         {1, 0, 0},
         {2, 2, 2}},
        {"mid turns back", [&] { mid.SetRotation(engine::IdentityRotation()); }, {0, 0, 1}, {2, 2, 2}},
        {"mid grows",
         [&] {
             mid.SetLocalScale({1, 3, 1});
         },
         {0, 0, 1},
         {2, 6, 2}},
        {"root moved with a turn",
         [&] {
             root.SetPositionAndRotation({1, 2, 3}, engine::IdentityRotation());
         },
         {-1, 0, 0},
         {2, 6, 2}},
        {"new parent", [&] { mid.SetParent(&other, false); }, {0, -1, 0}, {5, 15, 5}},
        {"back at the root, kept in the world",
         [&] { mid.SetParent(nullptr, true); },
         {0, -1, 0},
         {5, 15, 5}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        ExpectNear(leaf.forward(), step.forward);
        ExpectNear(leaf.lossyScale(), step.scale);
        // Directions ignore scale, so the result stays of unit length even under a scale of (5,
        // 15, 5).
        ExpectNear(leaf.TransformDirection({0, 0, 1}), step.forward);
        ExpectNear(leaf.rotation() * Vec3(0, 0, 1), step.forward);
    }
}

}  // namespace
