/*
 * Builds a path from marker objects and checks its points, their order and the run along them. The
 * fixture leaves the animation's object inactive so that a test can set options first. Activating
 * the holder then collects the path, puts the runner on its first point and, by default, hides the
 * markers. PlayAnimation sends the runner along the stored points.
 */
#include <gtest/gtest.h>

#include "framework/ui_animation/animation_fixture.h"
#include "framework/ui_animation/ui_move_along_path.h"
#include "support/vec_near.h"

using namespace Quorvix::Framework;
using ui_animation_testing::AnimationTest;

namespace {

using vec_test::Near;

// A parent of path markers: three active ones at x = 1, 2, 3 (the second with an active child at
// x = 2.5) and an inactive one; the runner starts elsewhere.
class PathTest : public AnimationTest {
protected:
    void SetUp() override {
        parent = world.CreateObject("Markers");
        Marker("M1", {1, 0, 0}, &parent->transform());
        auto* m2 = Marker("M2", {2, 0, 0}, &parent->transform());
        Marker("M2a", {2.5f, 0, 0}, &m2->transform());
        Marker("M3", {3, 0, 0}, &parent->transform());
        // Placed far off the line, so including it by mistake would change the path visibly.
        Marker("Off", {9, 9, 9}, &parent->transform())->SetActive(false);
        runner = world.CreateObject("Runner");
        runner->transform().SetPosition({-4, 0, 0});
        holder = world.CreateObject("Animation");
        holder->SetActive(false);
        anim = holder->AddComponent<UI_MoveAlongPath>();
        anim->toAnimate.Reset(&runner->transform());
        anim->parentTransform.Reset(&parent->transform());
    }
    engine::GameObject* Marker(const std::string& name, const engine::Vec3& at, engine::Transform* under) {
        auto* go = world.CreateObject(name, under);
        // Sets the world position, so M2a stands at x = 2.5 even though its parent M2 is at 2.
        go->transform().SetPosition(at);
        return go;
    }
    engine::GameObject* parent = nullptr;
    engine::GameObject* runner = nullptr;
    engine::GameObject* holder = nullptr;
    UI_MoveAlongPath* anim = nullptr;
};

TEST_F(PathTest, ThePathIsTheActiveDescendantsInHierarchyOrder) {
    holder->SetActive(true);
    // Depth first: the child of M2 comes before M3. Level by level, 2.5 would be last.
    const std::vector<engine::Vec3> expected = {{1, 0, 0}, {2, 0, 0}, {2.5f, 0, 0}, {3, 0, 0}};
    EXPECT_EQ(anim->Path(), expected);
    // Hiding the parent does not empty the path, because the positions were stored beforehand.
    EXPECT_FALSE(parent->activeSelf());  // the markers disappear
    EXPECT_TRUE(Near(runner->transform().position(), {1, 0, 0}));
    EXPECT_FALSE(anim->ShowTransformsField());
}

TEST_F(PathTest, AReversedPathHoldsTheSamePointsBackwards) {
    anim->reversePath = true;
    anim->deactivateTransforms = false;
    holder->SetActive(true);
    const std::vector<engine::Vec3> expected = {{3, 0, 0}, {2.5f, 0, 0}, {2, 0, 0}, {1, 0, 0}};
    EXPECT_EQ(anim->Path(), expected);
    EXPECT_TRUE(parent->activeSelf());
    // The runner is placed after the reversal, so it starts at the far end.
    EXPECT_TRUE(Near(runner->transform().position(), {3, 0, 0}));
}

TEST_F(PathTest, OnePassCompletesAtTheEndOfThePath) {
    // Needed for a completion: left at its default, the animation goes back and forth without end.
    anim->loopType = engine::LoopType::OnePass;
    anim->speed = 4;
    holder->SetActive(true);
    Record(*anim, "p");
    EXPECT_EQ(anim->PlayAnimation(), anim);
    Run(1);
    EXPECT_EQ(log, Completed("p"));
    EXPECT_TRUE(Near(runner->transform().position(), {3, 0, 0}, 1e-2f));
}

TEST_F(PathTest, BackAndForthRunsUntilCancelled) {
    anim->speed = 10;
    holder->SetActive(true);
    Record(*anim, "p");
    anim->PlayAnimation();
    Run(3);
    EXPECT_TRUE(anim->IsPlayingAnimation());
    EXPECT_TRUE(log.empty());
    anim->CancelAnimation(false);
    EXPECT_FALSE(anim->IsPlayingAnimation());
}

TEST_F(PathTest, ADisabledPathAnimationDoesNotPlay) {
    holder->SetActive(true);
    // Disabled only after activation, so the path already exists and the disabled state alone
    // makes PlayAnimation refuse.
    anim->SetEnabled(false);
    EXPECT_EQ(anim->PlayAnimation(), nullptr);
    EXPECT_EQ(world.Get<engine::TweenSystem>()->Count(), 0u);
}

TEST_F(PathTest, RandomisingMovesEveryPointExceptOneAtTheStart) {
    // Must come before activation, as the points are compared with the runner's position when the
    // path is built. The marker it stands on, index 1, is left alone.
    runner->transform().SetPosition({2, 0, 0});  // on the second marker
    anim->randomizePath = true;
    // The ranges differ from zero only in y, so the other points rise from 0 to between 1 and 2
    // and keep their z.
    anim->randomizeMin = {0, 1, 0};
    anim->randomizeMax = {0, 2, 0};
    anim->speedRandomness = 0.5f;
    holder->SetActive(true);
    const auto& path = anim->Path();
    ASSERT_EQ(path.size(), 4u);
    EXPECT_EQ(path[1], engine::Vec3(2, 0, 0));
    for (size_t i : {0u, 2u, 3u}) {
        EXPECT_GE(path[i].y, 1.0f) << i;
        EXPECT_LE(path[i].y, 2.0f) << i;
        EXPECT_EQ(path[i].z, 0.0f) << i;
    }
    // The bounds are a default speed of 6 shifted by at most 0.5 either way.
    EXPECT_GE(anim->speed, 5.5f);
    EXPECT_LE(anim->speed, 6.5f);
}

TEST_F(PathTest, ExplicitTransformsSkipTheirFirstEntry) {
    anim->getTransformsFromParent = false;
    // With the parent reference gone, points can come from the explicit list alone.
    anim->parentTransform.Reset();
    // Child 2 is M3, since M2a is nested under M2 and does not count. Entry 0 is skipped, which
    // leaves a path of the single point x = 3.
    anim->transforms = {engine::Ref<engine::Transform>(&world.CreateObject("Ignored")->transform()),
                        engine::Ref<engine::Transform>(&parent->transform().GetChild(2)->transform())};
    holder->SetActive(true);
    EXPECT_EQ(anim->Path(), (std::vector<engine::Vec3>{{3, 0, 0}}));
    EXPECT_TRUE(anim->ShowTransformsField());
}

}  // namespace
