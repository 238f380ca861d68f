/*
 * Drives a RunnerCharacter inside a small RunnerScene and checks how sideways drags, rope tilt,
 * falls, the win and death sequences, reset and hit recovery behave. Drags reach the runner either
 * directly through Move or as pointer input that passes through the scene's frames; weights reach
 * it through the shared BarManager instance. The mode set by SetModeRope or SetModeMove decides
 * what a drag does: it tilts the runner on the rope and shifts the follower's offset otherwise.
 * Results are read from the runner, its follower, the object transforms and the scene's trace.
 * Since the weight difference is taken on entering the rope, tests add their weights before
 * calling SetModeRope.
 */
#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/shape_colliders.h"
#include "engine/spline/spline_follower.h"
#include "engine/spline/spline_path.h"
#include "game/bar/bar.h"
#include "game/bar/bar_manager.h"
#include "game/bar/color_bucket.h"
#include "game/character/runner_character.h"
#include "game/flow/runner_gameflow_manager.h"
#include "game/flow/runner_scene_fixture.h"

using runner_testing::RunnerScene;

namespace {

engine::GameObject& Stick(RunnerScene& s) {
    return s.Find("Runner/Pivot/Stick");
}
engine::Transform& Pivot(RunnerScene& s) {
    return s.Find("Runner/Pivot").transform();
}

// Gives the tilt that is really applied to the transform, in degrees, so it can be compared with
// the number in CurrentRotation. For a lean of 20 degrees to the right, the right vector is about
// (0.94, -0.34, 0) and atan2(0.34, 0.94) gives 20 back.
float TiltOfPivot(RunnerScene& s) {
    // The pivot turns about the runner's forward (+z here); its right vector shows the tilt, which
    // is positive when the runner leans right (its right side lower).
    engine::Vec3 right = Pivot(s).right();
    return glm::degrees(std::atan2(-right.y, right.x));
}

}  // namespace

// One drag and the offset it must end at. "right" works out as 0 + 5 x 12 / 60 = 1.0 and "left" as
// 0.5 - 5 x 6 / 60 = 0. "clampedLeft" would reach -1.9 - 2.5 = -4.4 and is held at -2.
struct SideMoveCase {
    const char* name;
    engine::Vec2 startOffset;
    float dragPixels;
    float expectedX;
};

class RunnerSideMove : public testing::TestWithParam<SideMoveCase> {};

TEST_P(RunnerSideMove, ShiftsTheOffsetByTheDragWithinTheLimits) {
    const auto& c = GetParam();
    RunnerScene s;
    s.follower->SetOffset(c.startOffset);
    // The 37 pixels of vertical drag are there to show that they have no effect on the y offset.
    s.runner->Move({c.dragPixels, 37, 0});
    EXPECT_NEAR(s.follower->offset().x, c.expectedX, 1e-5f);
    EXPECT_FLOAT_EQ(s.follower->offset().y, c.startOffset.y) << "the vertical offset never changes";
}

// With the defaults the offset moves 5 x pixels x 1/60 and stays within [-2, 2].
INSTANTIATE_TEST_SUITE_P(Cases, RunnerSideMove,
                         testing::Values(SideMoveCase{"right", {0, 0.3f}, 12, 1.0f},
                                         SideMoveCase{"left", {0.5f, 0}, -6, 0.0f},
                                         SideMoveCase{"clampedRight", {1.5f, 0.2f}, 1000, 2.0f},
                                         SideMoveCase{"clampedLeft", {-1.9f, 0}, -30, -2.0f},
                                         SideMoveCase{"still", {0.7f, 0}, 0, 0.7f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RunnerCharacter, RopeModeFixesTheAttractionFromTheWeightsOnEntryAndCentresTheRunner) {
    RunnerScene s;
    s.follower->SetOffset({1.2f, 0});
    // Yellow loads the right bucket and blue the left one, so the runner enters the rope with a
    // difference of 4, which gives a pull of 0.2 to the right.
    BarManager::Instance()->AddWeight(4, Colors::Yellow);  // right bucket 4 heavier
    s.runner->SetModeRope();
    EXPECT_FALSE(s.runner->IsAllowedToMove());
    EXPECT_FLOAT_EQ(s.runner->CurrentRopeAttractForce(), 0.2f);
    EXPECT_EQ(s.follower->offset(), engine::Vec2(0, 0));

    // The left side is now heavier by 2. A pull computed afresh would change sign, so an unchanged
    // 0.2 shows that the value was stored on entry.
    BarManager::Instance()->AddWeight(6, Colors::Blue);
    EXPECT_FLOAT_EQ(s.runner->CurrentRopeAttractForce(), 0.2f) << "weight changes on the rope do not count";

    s.runner->Move({50, 0, 0});
    EXPECT_EQ(s.follower->offset(), engine::Vec2(0, 0)) << "a drag on the rope does not move sideways";
    s.runner->SetModeMove();
    EXPECT_TRUE(s.runner->IsAllowedToMove());
}

// A weight limit that is not above 0 (refused by validate) must not make the pull infinite or NaN.
TEST(RunnerCharacter, RopePullStaysFiniteWhenTheWeightLimitIsNotAboveZero) {
    // Zero would divide by zero and a negative limit would turn the pull round. NaN makes every
    // ordered comparison false, so a check written as "limit <= 0" would let it through.
    for (float limit : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()}) {
        RunnerScene s;
        s.runner->maxWeightDiff = limit;
        BarManager::Instance()->AddWeight(4, Colors::Yellow);
        s.runner->SetModeRope();
        EXPECT_EQ(s.runner->CurrentRopeAttractForce(), 0.0f) << limit;
        // A few frames give the pull time to act on the tilt, because a NaN or infinite force
        // would only show up in the rotation once it is added.
        s.Frames(3);
        EXPECT_TRUE(std::isfinite(s.runner->CurrentRotation())) << limit;
    }
}

TEST(RunnerCharacter, DragStepsOnTheRopePushTheTiltAndAHeldStillFingerAddsUserForce) {
    RunnerScene s;
    // The tap moves the game out of its start state, so that pointer input is passed on to the
    // runner as drags.
    s.Tap();
    s.runner->SetModeRope();  // equal weights: no pull
    EXPECT_FLOAT_EQ(s.runner->CurrentRopeAttractForce(), 0.0f);

    s.Press(200, 480);
    s.Frames(1);  // the press's first frame only records the position
    EXPECT_FLOAT_EQ(s.runner->CurrentRotation(), 0.0f);
    // Two held frames add 10 degrees each, which takes the tilt from 0 to 20.
    s.Frames(2);  // held without moving: +userForce each frame
    EXPECT_FLOAT_EQ(s.runner->CurrentRotation(), 20.0f);
    s.MoveTo(230, 480);
    // Only the direction of the step counts, not its length: 30 pixels to the right take off 10
    // degrees, and 10 pixels to the left below put 10 back.
    s.Frames(1);  // moved right: -userForce
    EXPECT_FLOAT_EQ(s.runner->CurrentRotation(), 10.0f);
    s.MoveTo(220, 480);
    s.Frames(1);  // moved left: +userForce
    EXPECT_FLOAT_EQ(s.runner->CurrentRotation(), 20.0f);
    s.Release();
    s.Frames(3);
    EXPECT_FLOAT_EQ(s.runner->CurrentRotation(), 20.0f) << "without a finger and without pull the tilt stays";
    // The pivot must show the same angle that the runner reports, with the same sign.
    EXPECT_NEAR(TiltOfPivot(s), 20.0f, 1e-3f);
}

TEST(RunnerCharacter, ATiltOfExactlyTheLimitStandsAndAnyMoreFallsOnThatPhysicsStep) {
    RunnerScene s;
    s.Tap();
    s.runner->SetModeRope();
    // A move without horizontal distance counts as a finger held still, so five of them build up 5
    // x 10 = 50 degrees without running a frame.
    for (int i = 0; i < 5; ++i) s.runner->Move({0, 0, 0});
    ASSERT_FLOAT_EQ(s.runner->CurrentRotation(), 50.0f);
    // With equal weights there is no pull, so the tilt rests on exactly 50 while the limit is
    // tested ten times.
    s.Frames(10);
    EXPECT_TRUE(s.TraceOf("fall").empty()) << "exactly 50 degrees does not fall";
    EXPECT_FALSE(s.runner->IsAllowedToMove());

    s.runner->Move({-3, 0, 0});  // 60
    // Read before the frame runs, so the trace can prove that the fall came in the very next frame
    // and not a later one.
    const int64_t frameBefore = s.world.time().frameCount;
    s.Frames(1);
    auto falls = s.TraceOf("fall");
    ASSERT_EQ(falls.size(), 1u);
    EXPECT_EQ(falls[0]["frame"], frameBefore + 1);
    // The fall clears the tilt, leaves rope mode and stops both the follower and the runner's own
    // speed. Code that needs the tilt at the fall must therefore take it from the trace.
    EXPECT_FLOAT_EQ(s.runner->CurrentRotation(), 0.0f);
    EXPECT_TRUE(s.runner->IsAllowedToMove());
    EXPECT_FLOAT_EQ(s.follower->followSpeed, 0.0f);
    EXPECT_FLOAT_EQ(s.runner->speed, 0.0f);
    EXPECT_TRUE(s.runner->GetComponent<engine::Animator>()->GetBool("hasLost"));
}

TEST(RunnerCharacter, APullOfPointTwoFallsOnTheFirstPhysicsStepPastFiftyDegrees) {
    RunnerScene s;  // standing in the start state: only the pull tilts the runner
    BarManager::Instance()->AddWeight(4, Colors::Yellow);
    s.runner->SetModeRope();
    const double start = s.world.time().fixedTime;
    float lastTilt = 0;
    // The tilt is saved on each check before the fall, because the fall itself sets
    // CurrentRotation back to 0.
    int frames = s.RunUntil(
        [&] {
            if (!s.TraceOf("fall").empty()) return true;
            lastTilt = s.runner->CurrentRotation();
            return false;
        },
        2000);
    ASSERT_GT(frames, 0) << "the runner never fell";
    // The tilt one physics step adds: a pull of 0.2 times a force of 10 is 2 degrees per second,
    // so 50 degrees take 25 seconds. The 2000 frames allowed above are about 33 seconds.
    const float step = 0.2f * 10.0f * s.world.time().fixedDeltaTime;
    EXPECT_LE(lastTilt, 50.0f) << "no fall before the tilt passed the limit";
    EXPECT_GT(lastTilt + step, 50.0f) << "the fall comes on the first step past the limit";
    // The margin of two and a half frames covers the rounding of many small additions and the
    // extra step needed to pass 50.
    EXPECT_NEAR(s.world.time().fixedTime - start, 25.0, 2.5 / 60.0);
    EXPECT_GT(s.TraceOf("fall")[0]["rotation"].get<float>(), 50.0f);
}

// The same kind of difference that topples the runner on the rope, ten times larger here, must
// leave the tilt at 0 for two seconds of walking.
TEST(RunnerCharacter, InMoveModeNoWeightDifferenceMakesTheRunnerFall) {
    RunnerScene s;
    s.Tap();
    BarManager::Instance()->AddWeight(40, Colors::Yellow);
    s.Frames(120);
    EXPECT_TRUE(s.TraceOf("fall").empty());
    EXPECT_FLOAT_EQ(s.runner->CurrentRotation(), 0.0f);
}

// Weights for the two buckets and the side the stick must drift to. With equal weights slidesLeft
// is false: a tie goes to the right.
struct SlideCase {
    const char* name;
    int leftWeight, rightWeight;
    bool slidesLeft;
};

class RunnerFallSlide : public testing::TestWithParam<SlideCase> {};

TEST_P(RunnerFallSlide, TheStickSlidesDownTowardTheHeavierSide) {
    const auto& c = GetParam();
    RunnerScene s;
    BarManager::Instance()->AddWeight(c.leftWeight, Colors::Blue);
    BarManager::Instance()->AddWeight(c.rightWeight, Colors::Yellow);
    int overs = 0;
    s.runner->OnDeathAnimationOver.Add([&] { ++overs; });
    const engine::Vec3 before = Stick(s).transform().position();

    // Starts the death sequence directly, without a fall from the rope, so only the bucket weights
    // decide the direction.
    s.runner->SetDeathAnimation(true);
    ASSERT_GT(s.RunUntil([&] { return overs > 0; }, 90), 0);
    const engine::Vec3 after = Stick(s).transform().position();
    EXPECT_NEAR(before.y - after.y, 6.5f, 0.2f) << "down by 6.5 units per second for one second";
    // The sideways drift is 2 units over the same second, whatever the size of the difference.
    if (c.slidesLeft)
        EXPECT_NEAR(after.x - before.x, -2.0f, 0.1f);
    else
        EXPECT_NEAR(after.x - before.x, 2.0f, 0.1f);
    EXPECT_EQ(overs, 1);
    EXPECT_EQ(s.left->CurrentWeight(), 0) << "the pole is emptied after the fall";
    EXPECT_EQ(s.right->CurrentWeight(), 0);
    // The sequence also has to put the pivot upright again, or the next run would begin tilted.
    EXPECT_EQ(Pivot(s).rotation(), engine::IdentityRotation());
}

INSTANTIATE_TEST_SUITE_P(Cases, RunnerFallSlide,
                         testing::Values(SlideCase{"leftHeavier", 3, 1, true},
                                         SlideCase{"rightHeavier", 1, 3, false},
                                         SlideCase{"equal", 2, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RunnerCharacter, TheWinSequenceStraightensTheTiltThenPausesThenReportsOnce) {
    RunnerScene s;
    s.runner->SetModeRope();
    s.runner->Move({0, 0, 0});
    s.runner->Move({0, 0, 0});
    s.runner->Move({0, 0, 0});  // tilt 30
    // Changing the mode does not clear the tilt, so the win sequence starts with 30 degrees to
    // straighten.
    s.runner->SetModeMove();
    int overs = 0;
    s.runner->OnWinAnimationOver.Add([&] { ++overs; });
    s.runner->SetWinAnimation(true);
    EXPECT_TRUE(s.runner->GetComponent<engine::Animator>()->GetBool("isVictorious"));
    EXPECT_FLOAT_EQ(s.follower->followSpeed, 0.0f);
    // 30 degrees at 100 per second, then half a second of pause.
    int frames = s.RunUntil([&] { return overs > 0; }, 120);
    // 30 / 100 = 0.3 seconds is 18 frames and the pause of 0.5 seconds is 30 more, which makes 48.
    EXPECT_NEAR(frames, 48, 2);
    EXPECT_FLOAT_EQ(s.runner->CurrentRotation(), 0.0f);
    // Running on for half a second would reveal a second report, in the event count as well as in
    // the trace.
    s.Frames(30);
    EXPECT_EQ(overs, 1);
    EXPECT_EQ(s.TraceOf("win_sequence_over").size(), 1u);

    s.runner->SetWinAnimation(false);
    EXPECT_FALSE(s.runner->GetComponent<engine::Animator>()->GetBool("isVictorious"));
    EXPECT_FLOAT_EQ(s.follower->followSpeed, RunnerCharacter::kResetSpeed);
}

TEST(RunnerCharacter, ResetRestoresPoseColoursAndSpeedSevenWhateverTheSpeedSetting) {
    RunnerScene s;
    // Everything Reset has to restore is first moved away from its starting value, so a field it
    // forgets fails its check below.
    s.runner->speed = 3;
    s.left->ModifyColor(Colors::Red);
    s.right->ModifyColor(Colors::Purple);
    s.follower->SetOffset({1.5f, 0.4f});
    s.runner->SetModeRope();
    s.runner->Move({0, 0, 0});
    const double percent = s.follower->GetPercent();

    s.runner->Reset();
    EXPECT_FLOAT_EQ(s.runner->CurrentRotation(), 0.0f);
    EXPECT_TRUE(s.runner->IsAllowedToMove());
    EXPECT_EQ(Pivot(s).rotation(), engine::IdentityRotation());
    EXPECT_EQ(s.follower->offset(), engine::Vec2(0, 0));
    EXPECT_EQ(s.left->CurrentColor(), Colors::Blue);
    EXPECT_EQ(s.right->CurrentColor(), Colors::Yellow);
    // Reset writes the fixed speed 7 over the 3 set above, both in the runner and in its follower.
    EXPECT_FLOAT_EQ(s.runner->speed, 7.0f);
    EXPECT_FLOAT_EQ(s.follower->followSpeed, 7.0f);
    EXPECT_EQ(Stick(s).transform().localPosition(), engine::Vec3(0, 0, 0));
    EXPECT_DOUBLE_EQ(s.follower->GetPercent(), percent) << "the place on the spline is not changed";
}

TEST(RunnerCharacter, APlotHitRecoversWithoutGameOverAndAnObstacleHitCallsItOnceSpeedIsBack) {
    for (bool obstacle : {false, true}) {
        SCOPED_TRACE(obstacle ? "shape obstacle" : "construction plot");
        RunnerScene s;
        // The time is per unit of speed: climbing from 2 to 7 takes 5 x 0.1 = 0.5 seconds.
        s.runner->timeToGoBackToFullSpeed = 0.1f;  // 5 units of speed in half a second
        s.Tap();
        int plotHits = 0;
        s.runner->OnConstructionPlotHit.Add([&] { ++plotHits; });
        if (obstacle)
            s.bar->OnShapeObstacleHit.Raise();
        else
            s.runner->Bar_OnConstructionPlotHit();
        EXPECT_EQ(plotHits, obstacle ? 0 : 1);
        // The recovery takes its first step at once, before a frame has run: 2 + (1/60) / 0.1 is
        // about 2.17.
        EXPECT_NEAR(s.follower->followSpeed, 2.0f + (1 / 60.f) / 0.1f, 1e-4f);
        // Ten more steps bring the speed to roughly 3.8, still between the bounds. The 30 frames
        // after that would pass 7, so the speed must stop there.
        s.Frames(10);
        EXPECT_GT(s.follower->followSpeed, 3.0f);
        EXPECT_LT(s.follower->followSpeed, 7.0f);
        s.Frames(30);
        EXPECT_FLOAT_EQ(s.follower->followSpeed, 7.0f);
        // Only the obstacle's recovery left a wait for the next death animation.
        s.runner->OnDeathAnimationOver.Raise();
        EXPECT_EQ(s.CurrentStateName(), obstacle ? "RunnerLoseGameState" : "RunnerPlayingGameState");
    }
}

TEST(RunnerCharacter, SweatsOnlyWhileTheDifferenceIsAboveTheThreshold) {
    RunnerScene s;
    auto& sweat = *s.Find("Runner/Sweat").GetComponent<engine::ParticleSystem>();
    BarManager::Instance()->AddWeight(10, Colors::Yellow);
    EXPECT_FALSE(sweat.IsPlaying()) << "a difference of exactly 10 does not sweat";
    // The total difference is now 11, one above the threshold. The two blue below bring it down to
    // 9. The particles react to the weight change itself, as no frame is run.
    BarManager::Instance()->AddWeight(1, Colors::Yellow);
    EXPECT_TRUE(sweat.IsPlaying());
    BarManager::Instance()->AddWeight(2, Colors::Blue);
    EXPECT_FALSE(sweat.IsPlaying());
}

TEST(RunnerCharacter, ATriggerTouchingTheRunnerWritesPlayerDetectTriggerToThePlatformLog) {
    RunnerScene s;
    auto* gate = s.world.CreateObject("Gate");
    // Placed ahead of the runner on its path, so walking for the 60 frames below brings the two
    // into contact.
    gate->transform().SetPosition({0, 0.5f, 3});
    gate->AddComponent<engine::BoxCollider>()->SetTrigger(true);
    int lines = 0;
    engine::log::ScopedSink sink([&](engine::log::Severity severity, std::string_view message) {
        // Adds 1 only if both the text and the severity match, so the same words logged at another
        // level do not count.
        lines += message == "Player Detect Trigger" && severity == engine::log::Severity::Debug;
    });
    s.Tap();
    s.Frames(60);
    EXPECT_GE(lines, 1);
}

TEST(RunnerCharacter, WithoutAFollowerTheRunnerReadsZeroAndForwardsNothing) {
    RunnerScene s;
    auto* lone = s.world.CreateObject("Lone");
    auto* character = lone->AddComponent<RunnerCharacter>();
    // A handle of 0 means that nothing was subscribed, as there is no follower to forward the
    // event from.
    EXPECT_EQ(character->OnMoveAlongSpline.Add(character, [] {}), 0u);
    EXPECT_EQ(character->Progression(), 0.0f);
    EXPECT_EQ(character->Distance(), 0.0f);
    character->Move({100, 0, 0});
    character->SetFollowedSpline(nullptr, true);
    character->SetModeRope();
    character->Reset();
    s.Frames(2);
    // Rope mode was entered a few lines above, so this also shows that Reset returns to move mode
    // without a follower.
    EXPECT_TRUE(character->IsAllowedToMove());
}
