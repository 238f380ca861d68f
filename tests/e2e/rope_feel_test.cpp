// The tightrope of the shipped second level, played headless as three kinds of player would: one
// who ignores the balance, one who keeps a still finger on the screen, and one who drags against
// the tilt. Judged by the trace: rope entry and exit, the fall and the height of each bucket.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "e2e/headless_game.h"

namespace {

using namespace e2e;

// The first level played without steering, its win panel's next button, and the press that
// starts the second level. Returns the frame of that press.
int PlayToTheSecondLevel(json& events, const std::string& name) {
    events = Press(30, kScreenMiddleX, kScreenMiddleY);
    GameRun first = Play(name, events, kMaxFrames / 3);
    auto win = FirstFrame(first, "state_enter", 0, "RunnerWinGameState");
    if (!win) {
        ADD_FAILURE() << "the first level is won without steering";
        return 0;
    }
    Append(events, Press(*win + kPanelSettleFrames, kWinNextX, kWinNextY));
    const int start = *win + kPanelSettleFrames + 40;
    Append(events, Press(start, kScreenMiddleX, kScreenMiddleY));
    return start;
}

class SecondLevelRope : public testing::Test {
protected:
    void SetUp() override {
        // Each test has its own scratch folders: ctest runs them side by side.
        prefix = std::string("rope_") + testing::UnitTest::GetInstance()->current_test_info()->name();
        secondLevelStart = PlayToTheSecondLevel(untouchedEvents, prefix + "_first_level");
        untouched = Play(prefix + "_untouched", untouchedEvents, secondLevelStart + 4000);
        ASSERT_EQ(untouched.exitCode, 0);
        auto rope = FirstLine(untouched, "rope_enter", secondLevelStart);
        ASSERT_TRUE(rope) << "the second level has a rope";
        untouchedRope = *rope;
    }

    // The untouched run's events, then a steer to the left through the blue row of the weight
    // check before the rope (it lies 22 units after the start of the check's long yellow row, the
    // last row the untouched run takes), which brings the buckets close again.
    json SteeredThroughTheCheck() {
        json events = untouchedEvents;
        int yellowRow = -1, previous = -1000;
        for (const json& l : Lines(untouched, "picked", secondLevelStart, untouchedRope.at("frame"))) {
            const int frame = l.at("frame");
            if (frame - previous > 30) yellowRow = l.at("color") == "Yellow" ? frame : -1;
            previous = frame;
        }
        EXPECT_GT(yellowRow, 0) << "the untouched run takes the yellow row of the weight check";
        const int blueRow = yellowRow + 22 * 60 / 7;
        const int from = blueRow - 60;
        events.push_back({{"frame", from}, {"type", "down"}, {"x", 300}, {"y", kScreenMiddleY}});
        for (int i = 1; i <= 5; ++i)
            events.push_back(
                {{"frame", from + i}, {"type", "move"}, {"x", 300 - 20 * i}, {"y", kScreenMiddleY}});
        for (int i = 1; i <= 5; ++i)
            events.push_back(
                {{"frame", from + 110 + i}, {"type", "move"}, {"x", 200 + 20 * i}, {"y", kScreenMiddleY}});
        events.push_back({{"frame", from + 120}, {"type", "up"}});
        return events;
    }

    std::string prefix;
    json untouchedEvents;
    int secondLevelStart = 0;
    GameRun untouched;
    json untouchedRope;
};

TEST_F(SecondLevelRope, IgnoringALargeDifferenceFallsTowardTheHeavierBucket) {
    EXPECT_GE(std::fabs(untouchedRope.at("attraction").get<double>()), 0.5)
        << "the untouched run enters the rope far out of balance";
    const int enter = untouchedRope.at("frame");
    auto fall = FirstLine(untouched, "fall", enter);
    ASSERT_TRUE(fall) << "nobody balanced, so the runner falls";
    EXPECT_FALSE(FirstFrame(untouched, "rope_exit", enter)) << "the fall comes before the rope's end";
    EXPECT_TRUE(FirstFrame(untouched, "state_enter", fall->at("frame"), "RunnerLoseGameState"));
    // The right bucket is the heavier one: the runner leans and falls to the right, its end lower.
    ASSERT_GT(untouchedRope.at("attraction").get<double>(), 0);
    EXPECT_GT(fall->at("rotation").get<double>(), 0);
    EXPECT_LT(fall->at("rightHeight").get<double>(), fall->at("leftHeight").get<double>() - 1.0);
}

TEST_F(SecondLevelRope, DraggingAgainstTheTiltCrossesAfterTheWeightCheck) {
    json events = SteeredThroughTheCheck();
    GameRun probe = Play(prefix + "_steered_probe", events, secondLevelStart + 4000);
    auto rope = FirstLine(probe, "rope_enter", secondLevelStart);
    ASSERT_TRUE(rope);
    const double attraction = rope->at("attraction");
    EXPECT_GT(std::fabs(attraction), 0.1) << "a moderate difference still pulls";
    EXPECT_LE(std::fabs(attraction), 0.3) << "the blue row of the check balanced the buckets";

    Append(events, DragAgainstTheTilt(*rope, 6 * 60));
    GameRun run = Play(prefix + "_balanced", events, secondLevelStart + 4000);
    const int enter = rope->at("frame");
    auto exit = FirstFrame(run, "rope_exit", enter);
    ASSERT_TRUE(exit) << "the runner crossed the rope";
    EXPECT_FALSE(FirstFrame(run, "fall", enter));
    EXPECT_TRUE(FirstFrame(run, "state_enter", *exit, "RunnerWinGameState")) << "and won the level";
}

TEST_F(SecondLevelRope, AStillFingerDriftsOverSlowlyEnoughToReact) {
    json events = SteeredThroughTheCheck();
    GameRun probe = Play(prefix + "_still_probe", events, secondLevelStart + 4000);
    auto rope = FirstLine(probe, "rope_enter", secondLevelStart);
    ASSERT_TRUE(rope);
    const int enter = rope->at("frame");
    events.push_back({{"frame", enter + 1}, {"type", "down"}, {"x", kScreenMiddleX}, {"y", kScreenMiddleY}});
    events.push_back({{"frame", enter + 6 * 60}, {"type", "up"}});
    GameRun run = Play(prefix + "_still", events, secondLevelStart + 4000);
    auto fall = FirstLine(run, "fall", enter);
    ASSERT_TRUE(fall) << "a finger held still keeps adding tilt";
    EXPECT_GT(fall->at("rotation").get<double>(), 0) << "a still finger leans the runner to the right";
    EXPECT_GE(fall->at("frame").get<int>() - enter, 60) << "at least a second to notice the lean and drag";
}

}  // namespace
