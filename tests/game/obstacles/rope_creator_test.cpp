/*
 * Checks how a rope lays out its segments and how it takes over the runner between its trigger and
 * its last segment. The segments appear as children of the creator during the first frame, so
 * tests set the position, rotation and count before running one. Entering the trigger stops the
 * runner's own movement and centres it on the track, and coming close to the last segment's
 * position gives control back. Most tests place the rope away from the track, so the runner cannot
 * disturb them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/physics/shape_colliders.h"
#include "engine/spline/spline_follower.h"
#include "engine/spline/spline_path.h"
#include "game/character/runner_character.h"
#include "game/flow/runner_scene_fixture.h"
#include "game/ropes/rope_creator.h"

using runner_testing::RunnerScene;

namespace {

// Sets position and rotation before any frame runs, because the segments are laid from where the
// creator stands at that moment. Throws on failure since it must return a reference.
RopeCreator& PlaceRope(RunnerScene& s, engine::Vec3 position,
                       engine::Quat rotation = engine::IdentityRotation()) {
    auto tmpl = s.world.assets().LoadTemplate("templates/rope.template.json");
    engine::GameObject* rope = s.world.Instantiate(*tmpl);
    if (!rope) throw std::runtime_error("no rope");
    rope->transform().SetPositionAndRotation(position, rotation);
    return *rope->GetComponent<RopeCreator>();
}

// Relies on the creator having no children besides its segments, and on their being in the order
// they were laid.
std::vector<engine::Vec3> SegmentPositions(RopeCreator& rope) {
    std::vector<engine::Vec3> out;
    for (auto* child : rope.transform().children()) out.push_back(child->position());
    return out;
}

void ExpectNear(const engine::Vec3& a, const engine::Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST(RopeCreator, LaysSegmentsAtEightTenthsOfTheirDepthAlongItsForward) {
    for (bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "turned 90 degrees" : "straight");
        RunnerScene s;
        const engine::Vec3 origin{3, 20, 50};
        RopeCreator& rope =
            PlaceRope(s, origin, turned ? engine::EulerDegrees(0, 90, 0) : engine::IdentityRotation());
        s.Frames(1);
        auto positions = SegmentPositions(rope);
        ASSERT_EQ(positions.size(), 4u);
        // Steps are 0.8 x 2 = 1.6, so the four segments lie 0, 1.6, 3.2 and 4.8 from the origin.
        // The last position is therefore 4.8 and not 6.4: the first segment takes no step.
        const engine::Vec3 forward = rope.transform().forward();
        // The segment is 2 deep in world z; turning the creator does not turn its segments.
        for (int i = 0; i < 4; ++i) ExpectNear(positions[i], origin + forward * (1.6f * i));
        ExpectNear(rope.LastRopPos(), origin + forward * 4.8f);
    }
}

TEST(RopeCreator, NoSegmentsForACountOfZero) {
    RunnerScene s;
    RopeCreator& rope = PlaceRope(s, {0, 20, 50});
    // Changed before the first frame, in which the fixture's own count would have laid four
    // segments.
    rope.nRopeToSpawn = 0;
    s.Frames(1);
    EXPECT_EQ(rope.transform().childCount(), 0u);
}

TEST(RopeCreator, TheRunnerIsOnTheRopeFromItsTriggerToNearTheLastSegment) {
    RunnerScene s;
    RopeCreator& rope = PlaceRope(s, {0, 0, 4});
    // Starts the runner off centre, so the later check for an offset of (0, 0) proves that
    // entering the rope moved it there.
    s.follower->SetOffset({1, 0});
    s.Tap();
    ASSERT_GT(s.RunUntil([&] { return rope.IsTrigger(); }, 120), 0) << "the runner never entered the rope";
    EXPECT_FALSE(s.runner->IsAllowedToMove());
    EXPECT_EQ(s.follower->offset(), engine::Vec2(0, 0));
    ASSERT_EQ(s.TraceOf("rope_enter").size(), 1u) << "only the layer-0 feet count, once";

    ASSERT_GT(s.RunUntil([&] { return !rope.IsTrigger(); }, 120), 0) << "the runner never left the rope";
    EXPECT_TRUE(s.runner->IsAllowedToMove());
    EXPECT_LT(glm::distance(s.runner->transform().position(), rope.LastRopPos()), 0.5f);
    EXPECT_GT(glm::distance(s.runner->transform().position(), rope.LastRopPos()), 0.3f)
        << "it leaves on the first frame within 0.5 units";
    EXPECT_EQ(s.TraceOf("rope_exit").size(), 1u);
}

// The crate is no part of the runner, yet the runner's movement is what changes: the rope looks at
// the layer of whatever enters, not at who it belongs to.
TEST(RopeCreator, AnyLayerZeroColliderPutsTheRunnerInRopeModeAndOtherLayersDoNot) {
    RunnerScene s;
    RopeCreator& rope = PlaceRope(s, {0, 20, 50});
    auto* crate = s.world.CreateObject("Crate");
    crate->SetLayer(3);
    // Five units in front of the rope, so the crate starts outside the trigger and moving it to z
    // 50 is a real entry.
    crate->transform().SetPosition({0, 20, 45});
    crate->AddComponent<engine::BoxCollider>();
    s.Frames(2);
    crate->transform().SetPosition({0, 20, 50});
    s.Frames(2);
    EXPECT_FALSE(rope.IsTrigger());
    EXPECT_TRUE(s.runner->IsAllowedToMove());

    // The crate leaves before its layer changes. The second visit is then a fresh entry that
    // differs from the first in the layer alone.
    crate->transform().SetPosition({0, 20, 45});
    s.Frames(2);
    crate->SetLayer(0);
    crate->transform().SetPosition({0, 20, 50});
    s.Frames(2);
    EXPECT_TRUE(rope.IsTrigger());
    EXPECT_FALSE(s.runner->IsAllowedToMove());
}
