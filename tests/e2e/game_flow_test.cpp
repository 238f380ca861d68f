// The shipped game played headless from start to finish: the real game scene and its first levels,
// driven by scripted presses, judged by the trace (states, weights, progression, levels).
//
// Scripts are grown one step at a time from what the previous run wrote: a run is deterministic,
// so pressing a button some frames after the trace shows its panel reaches the same panel in the
// next, longer run. That keeps the tests true when a level's layout or length changes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/headless_game.h"

namespace {

using namespace e2e;

// What the runner ran through between two frames: pickups by colour, and knocked plots.
std::vector<std::string> RanThrough(const GameRun& run, int from, int to) {
    std::vector<std::string> met;
    for (const json& l : run.trace) {
        const int frame = l.at("frame");
        if (frame < from || frame >= to) continue;
        if (l.at("event") == "picked") met.push_back("picked:" + l.at("color").get<std::string>());
        if (l.at("event") == "plot_hit") met.push_back("plot_hit");
    }
    return met;
}

// Plays on from the last event of `events` until the trace shows the next win and returns that
// frame, countering any rope met on the way. Fails the test when the level is lost instead.
std::optional<int> PlayToWin(const std::string& name, json& events, int from) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        GameRun run = Play(name, events, kMaxFrames);
        auto win = FirstFrame(run, "state_enter", from, "RunnerWinGameState");
        auto fall = FirstFrame(run, "fall", from);
        if (win && (!fall || *win < *fall)) return win;
        auto rope = FirstLine(run, "rope_enter", from);
        if (!rope) {
            ADD_FAILURE() << "the level after frame " << from << " was neither won nor met a rope";
            return std::nullopt;
        }
        const int ropeFrame = rope->at("frame");
        // The rope's counter-drags go after every event already scripted before the rope.
        json kept = json::array();
        for (const json& e : events)
            if (e.at("frame").get<int>() < ropeFrame) kept.push_back(e);
        events = kept;
        Append(events, DragAgainstTheTilt(*rope, 6 * 60));
    }
    ADD_FAILURE() << "could not get past the rope after frame " << from;
    return std::nullopt;
}

TEST(GameFlow, PressWithoutSteeringWinsTheFirstLevel) {
    json events = Press(30, kScreenMiddleX, kScreenMiddleY);
    GameRun run = Play("first_level", events, kMaxFrames / 3);
    ASSERT_EQ(run.exitCode, 0);
    std::vector<std::string> states = StatesEntered(run);
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states[0], "RunnerStartGameState");
    EXPECT_EQ(states[1], "RunnerPlayingGameState");
    EXPECT_EQ(states[2], "RunnerWinGameState");
    ASSERT_FALSE(LevelsLoaded(run).empty());
    EXPECT_EQ(LevelsLoaded(run).front(), 0);
    // The level was run to its end, not cut short.
    std::optional<double> lastProgression;
    for (const json& l : run.trace)
        if (l.at("event") == "progression") lastProgression = l.at("value").get<double>();
    ASSERT_TRUE(lastProgression);
    EXPECT_NEAR(*lastProgression, 1.0, 1e-3);
    EXPECT_FALSE(FirstFrame(run, "fall"));
}

// Wins `levels` levels in turn from the start of `events`, pressing Next on each win panel and then,
// on the next level's start panel, a press to play it. Returns the frame after that last press, or
// none (the test failed) when a level is not won.
std::optional<int> WinLevelsInTurn(const std::string& name, json& events, int levels) {
    int from = 0;
    for (int level = 0; level < levels; ++level) {
        auto win = PlayToWin(name, events, from);
        if (!win) {
            ADD_FAILURE() << "level " << level + 1 << " was not won";
            return std::nullopt;
        }
        Append(events, Press(*win + kPanelSettleFrames, kWinNextX, kWinNextY));
        Append(events, Press(*win + kPanelSettleFrames + 40, kScreenMiddleX, kScreenMiddleY));
        from = *win + kPanelSettleFrames + 41;
    }
    return from;
}

TEST(GameFlow, NextLevelGoesThroughTheLevelsInOrder) {
    json events = Press(30, kScreenMiddleX, kScreenMiddleY);
    ASSERT_TRUE(WinLevelsInTurn("next_level", events, 3));
    GameRun run = Play("next_level", events);
    ASSERT_EQ(run.exitCode, 0);
    std::vector<int> levels = LevelsLoaded(run);
    ASSERT_GE(levels.size(), 4u);
    EXPECT_EQ(std::vector<int>(levels.begin(), levels.begin() + 4), (std::vector<int>{0, 1, 2, 3}));
    std::vector<std::string> wins;
    for (const std::string& s : StatesEntered(run))
        if (s == "RunnerWinGameState") wins.push_back(s);
    EXPECT_EQ(wins.size(), 3u);
}

TEST(GameFlow, FallingOffTheRopeLosesAndRetryStartsTheLevelAfresh) {
    // Win the first two levels, then play the third without touching the rope.
    json events = Press(30, kScreenMiddleX, kScreenMiddleY);
    const std::optional<int> third = WinLevelsInTurn("rope_fall", events, 2);
    ASSERT_TRUE(third);
    const int from = *third;
    GameRun untouched = Play("rope_fall", events, kMaxFrames);
    auto rope = FirstLine(untouched, "rope_enter", from);
    ASSERT_TRUE(rope) << "the third level has a rope";
    const int ropeFrame = rope->at("frame");
    auto fall = FirstFrame(untouched, "fall", ropeFrame);
    ASSERT_TRUE(fall) << "nobody steered on the rope, so the runner falls";
    auto lose = FirstFrame(untouched, "state_enter", *fall, "RunnerLoseGameState");
    ASSERT_TRUE(lose);
    EXPECT_FALSE(FirstFrame(untouched, "state_enter", ropeFrame, "RunnerWinGameState"));

    Append(events, Press(*lose + kPanelSettleFrames, kLoseRetryX, kLoseRetryY));
    GameRun retried = Play("rope_fall", events);
    ASSERT_EQ(retried.exitCode, 0);
    const int retryFrame = *lose + kPanelSettleFrames;
    auto start = FirstFrame(retried, "state_enter", retryFrame, "RunnerStartGameState");
    ASSERT_TRUE(start) << "the retry button brings back the start phase";
    // The last word of the trace on weights and progression, after the retry.
    std::optional<json> weight;
    std::optional<double> progression;
    for (const json& l : retried.trace) {
        if (l.at("frame").get<int>() < retryFrame) continue;
        if (l.at("event") == "weight") weight = l;
        if (l.at("event") == "progression") progression = l.at("value").get<double>();
    }
    ASSERT_TRUE(weight);
    EXPECT_EQ(weight->at("left").get<double>(), 0);
    EXPECT_EQ(weight->at("right").get<double>(), 0);
    ASSERT_TRUE(progression);
    EXPECT_EQ(*progression, 0);
    auto reloaded = FirstLine(retried, "level_loaded", retryFrame);
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->at("index"), 2) << "retry replays the third level";

    // The replay starts in move mode: drags before the rope steer (a tilted runner would fall from
    // them), and rope mode comes back only when the runner reaches the rope again.
    auto firstPlay = FirstFrame(untouched, "state_enter", from - 1, "RunnerPlayingGameState");
    ASSERT_TRUE(firstPlay);
    const int framesToTheRope = ropeFrame - *firstPlay;
    const int replayPress = retryFrame + 40;
    Append(events, Press(replayPress, kScreenMiddleX, kScreenMiddleY));
    constexpr int kDrags = 8;
    for (int i = 0; i < kDrags; ++i) {
        const int f = replayPress + 20 + i * 10;
        ASSERT_LT(f + 2, replayPress + framesToTheRope) << "the drags fit before the rope";
        events.push_back({{"frame", f}, {"type", "down"}, {"x", kScreenMiddleX}, {"y", kScreenMiddleY}});
        events.push_back(
            {{"frame", f + 1}, {"type", "move"}, {"x", kScreenMiddleX + 30}, {"y", kScreenMiddleY}});
        events.push_back({{"frame", f + 2}, {"type", "up"}});
    }
    GameRun replayed = Play("rope_fall", events, replayPress + 2 * framesToTheRope);
    ASSERT_EQ(replayed.exitCode, 0);
    auto replayStart = FirstFrame(replayed, "state_enter", replayPress, "RunnerPlayingGameState");
    ASSERT_TRUE(replayStart);
    auto ropeAgain = FirstFrame(replayed, "rope_enter", retryFrame);
    ASSERT_TRUE(ropeAgain) << "the replay reaches the rope";
    // Steering only shifts the runner sideways; a knocked plot on the way could only slow it down.
    EXPECT_GE(*ropeAgain, *replayStart + framesToTheRope - 2)
        << "rope mode was switched on before the runner reached the rope";
    EXPECT_NE(RanThrough(replayed, *replayStart, *ropeAgain), RanThrough(untouched, *firstPlay, ropeFrame))
        << "the drags did not move the runner across the track";
    auto fallAgain = FirstFrame(replayed, "fall", retryFrame);
    EXPECT_TRUE(!fallAgain || *fallAgain > *ropeAgain) << "the drags before the rope tilted the runner";
}

}  // namespace
