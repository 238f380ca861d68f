/*
 * Drives a scene with a balance pole and two coloured buckets by adding weight, and checks what
 * follows from it. A weight change goes through the manager to the buckets of that colour, which
 * update label and scale; the manager then reports the absolute difference and the heavier bucket.
 * Those effects are visible at once, while the pole turns over later frames, so the rotation tests
 * step the scene before they measure. A difference above the threshold also starts particles on
 * the heavier bucket. The remaining tests cover penalties, resets, trace output, duplicate
 * managers and a manager without a pole.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/spline/spline_follower.h"
#include "engine/spline/spline_path.h"
#include "engine/text/text_mesh.h"
#include "game/bar/pole_scene_fixture.h"
#include "game/character/runner_character.h"

using gamebar_testing::PoleScene;

namespace {

// One report of the manager. The difference is never negative; which side it favours is told by
// the bucket alone.
struct WeightEvent {
    float difference;
    // On equal weights this is the right bucket.
    ColorBucket* heavier;
};

// Records every OnWeightModified of the scene's manager.
std::vector<WeightEvent>& Record(PoleScene& s, std::vector<WeightEvent>& into) {
    // The handler keeps a reference to the caller's vector, which must stay alive for as long as
    // the scene can raise the event.
    s.manager.OnWeightModified.Add([&into](float d, ColorBucket* b) { into.push_back({d, b}); });
    return into;
}

std::string Label(const ColorBucket& bucket) {
    return bucket.currentWeightText->GetText();
}

float AngleBetween(const engine::Quat& a, const engine::Quat& b) {
    // The dot product of unit quaternions is the cosine of half the angle, hence the factor 2: for
    // 30 degrees it is about 0.966, acos gives 15, doubled 30. The absolute value treats q and -q
    // as the same rotation, and the clamp keeps rounding above 1 from turning acos into NaN.
    return glm::degrees(2.0f *
                        std::acos(std::min(1.0f, std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))))));
}

engine::ParticleSystem& Spill(ColorBucket& bucket) {
    return *bucket.colorParticles;
}

}  // namespace

TEST(BarManager, LoadsWithBucketsInTheirStartingColours) {
    PoleScene s;
    EXPECT_EQ(BarManager::Instance(), &s.manager);
    EXPECT_EQ(GameConfigManager::Instance(), &s.config);
    EXPECT_EQ(s.manager.PlayerBar(), &s.bar);
    EXPECT_EQ(s.left.CurrentColor(), Colors::Blue);
    EXPECT_EQ(s.right.CurrentColor(), Colors::Yellow);
    EXPECT_EQ(s.left.CurrentWeight(), 0);
    EXPECT_EQ(s.left.currentWeightText->GetText(), "?") << "the label is first written by a weight change";
    // Loading must be silent in both severities, so a badly wired scene shows up here rather than
    // in a later test.
    for (auto severity : {Quorvix::Debug::Severity::Error, Quorvix::Debug::Severity::Assert})
        EXPECT_TRUE(s.debug.Messages(severity).empty()) << testing::PrintToString(s.debug.Messages(severity));
}

// Starting colours, the colour picked up, and the weights and report expected after one unit is
// added.
struct AddWeightCase {
    const char* name;
    Colors left, right, picked;
    int expectedLeft, expectedRight;
    float expectedDifference;
    bool leftHeavier;
};
void PrintTo(const AddWeightCase& c, std::ostream* os) {
    *os << c.name;
}

class BarManagerAddWeight : public testing::TestWithParam<AddWeightCase> {};

TEST_P(BarManagerAddWeight, AddsToEveryBucketOfTheColourAndAlwaysReports) {
    const auto& c = GetParam();
    PoleScene s;
    // Recoloured before the recorder is attached, so the events counted below come from AddWeight
    // alone.
    s.left.ModifyColor(c.left);
    s.right.ModifyColor(c.right);
    std::vector<WeightEvent> events;
    Record(s, events);

    s.manager.AddWeight(1, c.picked);

    EXPECT_EQ(s.left.CurrentWeight(), c.expectedLeft);
    EXPECT_EQ(s.right.CurrentWeight(), c.expectedRight);
    ASSERT_EQ(events.size(), 1u) << "the event is raised even when nothing was added";
    EXPECT_FLOAT_EQ(events[0].difference, c.expectedDifference);
    EXPECT_EQ(events[0].heavier, c.leftHeavier ? &s.left : &s.right);
}

// The last two cases end level, 1 to 1 and 0 to 0, so they also fix the rule that a tie names the
// right bucket.
INSTANTIATE_TEST_SUITE_P(
    Cases, BarManagerAddWeight,
    testing::Values(AddWeightCase{"LeftOnly", Colors::Blue, Colors::Yellow, Colors::Blue, 1, 0, 1, true},
                    AddWeightCase{"RightOnly", Colors::Blue, Colors::Yellow, Colors::Yellow, 0, 1, 1, false},
                    AddWeightCase{"BothOfThatColour", Colors::Red, Colors::Red, Colors::Red, 1, 1, 0, false},
                    AddWeightCase{"NeitherOfThatColour", Colors::Blue, Colors::Yellow, Colors::Purple, 0, 0,
                                  0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BarManager, WeightChangesScaleAndLabel) {
    PoleScene s;
    for (int i = 0; i < 4; ++i) s.manager.AddWeight(1, Colors::Blue);
    EXPECT_EQ(Label(s.left), "4");
    // Each unit adds 0.05 to a scale of 1: 1 + 4 * 0.05 = 1.2, the same on all axes.
    EXPECT_FLOAT_EQ(s.left.transform().localScale().x, 1.2f);
    EXPECT_FLOAT_EQ(s.left.transform().localScale().y, 1.2f);
    EXPECT_FLOAT_EQ(s.left.transform().localScale().z, 1.2f);
    EXPECT_FLOAT_EQ(s.right.transform().localScale().x, 1.0f);
}

TEST(BarManager, DifferenceOfThreeTurnsThePoleThirtyDegreesAboutItsOwnZOverATenthOfASecond) {
    PoleScene s;
    // Turn the runner so that the pole's start rotation is not the identity: the turn must be about
    // the pole's own z axis, after its start rotation.
    engine::Quat start = engine::EulerDegrees(0, 90, 0);
    s.bar.transform().SetRotation(start);
    // The manager works out its targets from this stored rotation, so it has to match the pole's
    // new pose; otherwise the pole would turn away from its old start.
    s.manager.startRotation = start;

    for (int i = 0; i < 3; ++i) s.manager.AddWeight(1, Colors::Yellow);
    // Ten degrees per unit of difference, so 3 gives 30. Multiplying on the right turns about the
    // pole's own z axis; with the factors swapped it would be the world's.
    engine::Quat target = start * glm::angleAxis(glm::radians(30.0f), engine::kForward);

    // Two frames fall inside the turn, so only a loose range from 1 to 29 degrees can be asked
    // for. Six more carry it past its end.
    s.Frames(2);
    float midway = AngleBetween(s.bar.transform().rotation(), start);
    EXPECT_GT(midway, 1.0f);
    EXPECT_LT(midway, 29.0f);

    s.Frames(6);
    EXPECT_NEAR(AngleBetween(s.bar.transform().rotation(), target), 0.0f, 0.05f);
    EXPECT_NEAR(AngleBetween(s.bar.transform().rotation(), start), 30.0f, 0.05f);
    // The left end rises or sinks, it does not swing forward: the turn is in the pole's own plane.
    engine::Vec3 poleAxis = s.bar.transform().right();
    // A turn about the start's forward axis keeps the pole's right axis perpendicular to it, so
    // the dot product stays 0.
    EXPECT_NEAR(glm::dot(poleAxis, start * engine::kForward), 0.0f, 1e-4f);
}

TEST(BarManager, LeftHeavierTurnsThePoleTheOtherWay) {
    PoleScene s;
    s.manager.AddWeight(1, Colors::Yellow);
    s.Frames(10);
    engine::Quat rightHeavy = s.bar.transform().rotation();
    // Weights go from 0:1 over 1:1 to 2:1, ending one unit heavier on the left.
    s.manager.AddWeight(1, Colors::Blue);
    s.manager.AddWeight(1, Colors::Blue);
    s.Frames(10);
    engine::Quat leftHeavy = s.bar.transform().rotation();
    EXPECT_NEAR(AngleBetween(rightHeavy, engine::IdentityRotation()), 10.0f, 0.05f);
    EXPECT_NEAR(AngleBetween(leftHeavy, engine::IdentityRotation()), 10.0f, 0.05f);
    // Both poses are 10 degrees from level, which does not tell the sides apart; the 20 degrees
    // between them does.
    EXPECT_NEAR(AngleBetween(rightHeavy, leftHeavy), 20.0f, 0.05f);
}

TEST(BarManager, QuickChangesLeaveThePoleOnTheLastTarget) {
    PoleScene s;
    // Each change arrives one frame after the previous one, before its turn can finish. A
    // superseded turn must not pull the pole off the last target, 5 * 10 = 50 degrees.
    for (int i = 0; i < 5; ++i) {
        s.manager.AddWeight(1, Colors::Yellow);
        s.Frames(1);
    }
    s.Frames(10);
    engine::Quat target = glm::angleAxis(glm::radians(50.0f), engine::kForward);
    EXPECT_NEAR(AngleBetween(s.bar.transform().rotation(), target), 0.0f, 0.05f);
}

TEST(BarManager, SpillStartsAboveTheThresholdOnlyAndOnlyOnTheHeavierBucket) {
    PoleScene s;
    for (int i = 0; i < 10; ++i) s.manager.AddWeight(1, Colors::Yellow);
    EXPECT_FALSE(Spill(s.right).IsPlaying()) << "a difference of exactly 10 does not spill";
    s.manager.AddWeight(1, Colors::Yellow);
    EXPECT_TRUE(Spill(s.right).IsPlaying()) << "11 does";
    EXPECT_FALSE(Spill(s.left).IsPlaying());

    // Back to 10: the heavier bucket stops.
    s.manager.AddWeight(1, Colors::Blue);
    // At 11 to 1 the right bucket is still the heavier one, so it is the one told of the new
    // difference and it stops itself.
    EXPECT_FALSE(Spill(s.right).IsPlaying());
}

TEST(BarManager, TheSpillThresholdComesFromTheConfiguration) {
    PoleScene s;
    // Changed after the scene has loaded, which shows that the threshold is read at each weight
    // change and not remembered from the start.
    s.config.nWeightBeforeShaking = 3;
    for (int i = 0; i < 3; ++i) s.manager.AddWeight(1, Colors::Blue);
    EXPECT_FALSE(Spill(s.left).IsPlaying());
    s.manager.AddWeight(1, Colors::Blue);
    EXPECT_TRUE(Spill(s.left).IsPlaying());
}

TEST(BarManager, ABucketThatStopsBeingHeavierIsNotToldAndKeepsSpilling) {
    PoleScene s;
    for (int i = 0; i < 11; ++i) s.manager.AddWeight(1, Colors::Blue);
    ASSERT_TRUE(Spill(s.left).IsPlaying());
    // One jump to the right bucket being 11 heavier: on the way there the left one is never told.
    s.right.AddWeight(22);
    // The bucket was filled directly, so this single call compares 11 with 22 and informs the
    // right bucket alone. Adding the units through the manager would have passed through small
    // differences and stopped the left spill on the way.
    s.manager.UpdateBar(true);
    EXPECT_TRUE(Spill(s.right).IsPlaying());
    EXPECT_TRUE(Spill(s.left).IsPlaying());
}

TEST(BarManager, ConstructionPlotTakesFiveFromBothButNeverBelowZeroAndKeepsTheScale) {
    PoleScene s;
    for (int i = 0; i < 3; ++i) s.manager.AddWeight(1, Colors::Blue);
    for (int i = 0; i < 8; ++i) s.manager.AddWeight(1, Colors::Yellow);
    std::vector<WeightEvent> events;
    Record(s, events);

    // Raises the runner's event directly in place of a collision; the manager listens to it and
    // takes the weight away.
    s.runner.OnConstructionPlotHit.Raise();

    // 3 - 5 is cut off at 0, while 8 - 5 leaves 3 on the right. The reported difference is taken
    // after the cut: 3 - 0 = 3.
    EXPECT_EQ(s.left.CurrentWeight(), 0);
    EXPECT_EQ(s.right.CurrentWeight(), 3);
    EXPECT_EQ(Label(s.left), "0");
    EXPECT_EQ(Label(s.right), "3");
    EXPECT_FLOAT_EQ(s.left.transform().localScale().x, 1.15f) << "the scale of weight 3 stays";
    EXPECT_FLOAT_EQ(s.right.transform().localScale().x, 1.4f) << "the scale of weight 8 stays";
    // One report covers both buckets, even though each of them changed.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FLOAT_EQ(events[0].difference, 3);
    EXPECT_EQ(events[0].heavier, &s.right);
}

TEST(BarManager, ResetBarEmptiesBothStraightensAtOnceAndStopsTheSpill) {
    PoleScene s;
    // Twelve against one is a difference of 11, just enough to spill, so the reset has something
    // to stop.
    for (int i = 0; i < 12; ++i) s.manager.AddWeight(1, Colors::Yellow);
    s.manager.AddWeight(1, Colors::Blue);
    s.Frames(10);
    ASSERT_TRUE(Spill(s.right).IsPlaying());
    std::vector<WeightEvent> events;
    Record(s, events);

    s.manager.ResetBar();

    EXPECT_EQ(Label(s.left), "0");
    EXPECT_EQ(Label(s.right), "0");
    EXPECT_FLOAT_EQ(s.left.transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(s.right.transform().localScale().x, 1.0f);
    // No frame has run since the reset, so the pole must have been set straight immediately and
    // not by a timed turn.
    EXPECT_NEAR(AngleBetween(s.bar.transform().rotation(), s.manager.startRotation), 0.0f, 0.01f);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FLOAT_EQ(events[0].difference, 0);
    EXPECT_EQ(events[0].heavier, &s.right);
    EXPECT_FALSE(Spill(s.right).IsPlaying());
}

TEST(BarManager, WritesAWeightTraceLine) {
    PoleScene s;
    s.manager.AddWeight(1, Colors::Yellow);
    s.manager.AddWeight(1, Colors::Yellow);
    auto lines = s.TraceOf("weight");
    ASSERT_EQ(lines.size(), 2u);
    // Each weight change writes its own line with the running totals, so the second one already
    // shows 2 on the right.
    EXPECT_EQ(lines[1]["left"], 0);
    EXPECT_EQ(lines[1]["leftColor"], "Blue");
    EXPECT_EQ(lines[1]["right"], 2);
    EXPECT_EQ(lines[1]["rightColor"], "Yellow");
    EXPECT_EQ(lines[1]["difference"], 2.0);
    EXPECT_EQ(lines[1]["heavier"], "right");
}

TEST(BarManager, ASecondManagerRemovesItselfAndTheFirstStays) {
    PoleScene s;
    auto* extra = s.world.CreateObject("SecondBarManager");
    extra->AddComponent<BarManager>();
    auto* extraConfig = s.world.CreateObject("SecondConfig");
    extraConfig->AddComponent<GameConfigManager>();
    // A Ref turns false once its object is destroyed, which a raw pointer could not show. The
    // frame below gives the removal time to happen.
    engine::Ref<engine::GameObject> a(extra), b(extraConfig);
    s.Frames(1);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(BarManager::Instance(), &s.manager);
    EXPECT_EQ(GameConfigManager::Instance(), &s.config);
    EXPECT_EQ(GameConfigManager::GetMaterial(Colors::Red), s.config.red) << "the palette is the first one's";
}

TEST(BarManager, WithoutAPoleReportsAndDoesNotCrash) {
    // A bare world without the pole scene, so the manager finds neither pole nor buckets.
    gamebar_testing::TestWorld t;
    auto* go = t.world.CreateObject("LonelyManager");
    auto* manager = go->AddComponent<BarManager>();
    t.Frames(1);
    manager->AddWeight(1, Colors::Blue);
    manager->ResetBar();
    // Asks for at least one error rather than an exact number, so the two calls may each report or
    // not.
    EXPECT_FALSE(t.debug.Messages(Quorvix::Debug::Severity::Error).empty());
}
