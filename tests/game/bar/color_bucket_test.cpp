/*
 * Checks the weight buckets and the pole by calling them directly and reading back what they show.
 * Each test builds its own PoleScene, which has already run one frame, so the starting look is in
 * place before the test acts. Colour, weight and reset calls are checked at once, while following
 * an anchor and hitting a block depend on the world's frames and are checked after some have run.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/renderer.h"
#include "engine/spline/spline_follower.h"
#include "engine/spline/spline_path.h"
#include "engine/text/text_mesh.h"
#include "game/bar/pole_scene_fixture.h"
#include "game/character/runner_character.h"
#include "game/obstacles/shape_bloc_obstacle.h"

using gamebar_testing::PoleScene;

namespace {

engine::Renderer& RendererOf(engine::GameObject& go) {
    return *go.GetComponent<engine::Renderer>();
}

// Bucket and particle checks compare by this colour, while the pole checks compare material
// pointers and so demand the palette's own material.
engine::Color PaletteColor(Colors c) {
    return GameConfigManager::GetMaterial(c)->GetColor();
}

}  // namespace

TEST(ColorBucket, ModifyColorPaintsBucketPoleEndAndSpillAndRaisesTheEvent) {
    PoleScene s;
    std::vector<std::pair<ColorBucket*, Colors>> events;
    s.left.OnColorChange.Add([&](ColorBucket& b, Colors c) { events.push_back({&b, c}); });
    // Blue is the left bucket's starting colour, so this unit lands there. Starting from 1 instead
    // of 0 shows that repainting does not clear the weight.
    s.manager.AddWeight(1, Colors::Blue);

    s.left.ModifyColor(Colors::Red);

    EXPECT_EQ(s.left.CurrentColor(), Colors::Red);
    EXPECT_EQ(s.left.CurrentWeight(), 1) << "repainting keeps the weight";
    auto bucketMaterials = RendererOf(*s.left.rendererHolder).sharedMaterials();
    ASSERT_EQ(bucketMaterials.size(), 2u);
    EXPECT_EQ(bucketMaterials[1]->GetColor(), PaletteColor(Colors::Red))
        << "the second material is the paint";
    EXPECT_NE(bucketMaterials[0]->GetColor(), PaletteColor(Colors::Red));
    EXPECT_EQ(s.left.colorParticles->rendererMaterial()->GetColor(), PaletteColor(Colors::Red));

    // The pole shows the left bucket in slot 1 and the right one in slot 0.
    auto poleMaterials = RendererOf(*s.bar.materialHolder).sharedMaterials();
    ASSERT_EQ(poleMaterials.size(), 2u);
    EXPECT_EQ(poleMaterials[1], GameConfigManager::GetMaterial(Colors::Red));
    EXPECT_EQ(poleMaterials[0], GameConfigManager::GetMaterial(Colors::Yellow));

    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, &s.left);
    EXPECT_EQ(events[0].second, Colors::Red);

    auto lines = s.TraceOf("color_changed");
    // The scene may have traced earlier colour changes, so the last line is the one read, once the
    // list is known not to be empty.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["side"], "left");
    EXPECT_EQ(lines.back()["color"], "Red");
}

TEST(ColorBucket, ThePoleShowsTheStartingColoursAfterTheFirstFrame) {
    PoleScene s;
    // No frame is run here because the PoleScene constructor has already run the first one.
    auto poleMaterials = RendererOf(*s.bar.materialHolder).sharedMaterials();
    ASSERT_EQ(poleMaterials.size(), 2u);
    EXPECT_EQ(poleMaterials[1], GameConfigManager::GetMaterial(Colors::Blue));
    EXPECT_EQ(poleMaterials[0], GameConfigManager::GetMaterial(Colors::Yellow));
}

TEST(ColorBucket, RunnerResetGivesBackTheStartingColourButNotTheWeight) {
    PoleScene s;
    s.left.ModifyColor(Colors::Purple);
    s.left.AddWeight(2);
    s.left.ResetColor();
    EXPECT_EQ(s.left.CurrentColor(), Colors::Blue);
    EXPECT_EQ(s.left.CurrentWeight(), 2);
    s.left.ResetWeight();
    EXPECT_EQ(s.left.CurrentWeight(), 0);
    EXPECT_EQ(s.left.currentWeightText->GetText(), "0");
}

TEST(ColorBucket, WeightNeverGoesBelowZeroNorWrapsAround) {
    PoleScene s;
    // Taking 4 from 0 stays at 0, and 5 on top of the int32_t maximum stays at the maximum.
    s.left.AddWeight(-4);
    EXPECT_EQ(s.left.CurrentWeight(), 0);
    s.left.AddWeight(std::numeric_limits<int32_t>::max());
    s.left.AddWeight(5);
    EXPECT_EQ(s.left.CurrentWeight(), std::numeric_limits<int32_t>::max());
    // The negation of the int32_t minimum does not fit the type, so this asks just for a result
    // that is not negative.
    s.left.RemoveWeight(std::numeric_limits<int32_t>::min());
    EXPECT_GE(s.left.CurrentWeight(), 0);
}

TEST(ColorBucket, FollowsItsAnchorsPositionButNotItsTurn) {
    PoleScene s;
    s.bar.transform().SetRotation(glm::angleAxis(glm::radians(30.0f), engine::kForward));
    engine::Quat before = s.left.transform().rotation();
    s.Frames(1);
    EXPECT_NEAR(glm::distance(s.left.transform().position(), s.left.positionOnBar->position()), 0.0f, 1e-5f);
    // A quaternion and its negation are the same turn, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::fabs(glm::dot(s.left.transform().rotation(), before)), 1.0f, 1e-6f);
}

// A shape block in front of the runner, at pole height: two kinematic pieces, the second with two
// colliders.
struct BlockInFront {
    explicit BlockInFront(PoleScene& s) {
        auto* root = s.world.CreateObject("Block");
        // Inactive until the body is listed, so the block wakes up with its rigidbodies already
        // filled.
        root->SetActive(false);
        root->transform().SetPosition({0, 1, 3});
        block = root->AddComponent<ShapeBlocObstacle>();
        auto* piece = s.world.CreateObject("Piece", &root->transform());
        auto* body = piece->AddComponent<engine::RigidBody>();
        body->SetKinematic(true);
        piece->AddComponent<engine::BoxCollider>();
        // A second collider on the same body, raised by 0.2, lets one piece enter the trigger
        // twice.
        piece->AddComponent<engine::BoxCollider>()->SetCenter({0, 0.2f, 0});
        block->rigidbodies.emplace_back(body);
        root->SetActive(true);
    }
    ShapeBlocObstacle* block;
};

TEST(Bar, ThePolesTriggerKnocksABlockLooseOncePerEnteringCollider) {
    PoleScene s;
    BlockInFront front(s);
    int hits = 0;
    s.bar.OnShapeObstacleHit.Add([&] { ++hits; });

    auto& runner = s.Find("Runner").transform();
    // 30 steps of 0.2 carry the runner up to 6 units, past the block 3 units ahead. The loop stops
    // at the first hit, so the piece is looked at soon after it.
    for (int i = 0; i < 30 && !front.block->HasBeenHit(); ++i) {
        runner.Translate({0, 0, 0.2f});
        s.Frames(1);
    }

    ASSERT_TRUE(front.block->HasBeenHit());
    EXPECT_EQ(hits, 2) << "a block with two colliders reports two hits";
    auto* body = front.block->rigidbodies[0].get();
    // The piece was set kinematic, so a dynamic body here shows that the hit released it.
    EXPECT_FALSE(body->isKinematic());
    s.Frames(2);
    EXPECT_GT(body->velocity().z, 0.0f) << "the piece flies forward";
}

TEST(Bar, ResetStraightensThePole) {
    PoleScene s;
    s.bar.transform().SetRotation(engine::EulerDegrees(10, 20, 30));
    // No frame runs between the reset and the check, so the rotation has to be back at once on all
    // three axes.
    s.bar.Reset();
    EXPECT_NEAR(std::fabs(glm::dot(s.bar.transform().rotation(), engine::IdentityRotation())), 1.0f, 1e-6f);
}
