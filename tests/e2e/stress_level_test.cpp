// The benchmark's generated stress level (bench/stress/) is a level the game plays: a finger that
// steers on a sine, as the benchmark's does, takes pickups and hits plots on both sides of the
// line and reaches the win, with no error on the way.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "e2e/headless_game.h"

namespace {

namespace fs = std::filesystem;
using namespace e2e;

std::string StressLevelFirst(const std::string& name) {
    const fs::path dir = fs::path(RunFolder(name)) / "stress_first";
    fs::create_directories(dir / "levels");
    fs::copy_file(fs::path(BR_SOURCE_DIR) / "bench/stress/stress_level.template.json",
                  dir / "levels/level_1.template.json", fs::copy_options::overwrite_existing);
    return "--levels '" + dir.string() + "'";
}

TEST(StressLevel, ASineSteeringFingerPlaysItToTheWin) {
    constexpr int kPress = 30, kLast = 6000;
    json events = json::array();
    events.push_back({{"frame", kPress}, {"type", "down"}, {"x", kScreenMiddleX}, {"y", kScreenMiddleY}});
    for (int f = kPress + 1; f <= kLast; ++f)
        events.push_back({{"frame", f},
                          {"type", "move"},
                          {"x", kScreenMiddleX + 120 * std::sin(2 * 3.14159265 * (f - kPress) / 240.0)},
                          {"y", kScreenMiddleY}});
    GameRun run = Play("stress_sine", events, kLast, StressLevelFirst("stress_sine"));
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_TRUE(FirstFrame(run, "state_enter", 0, "RunnerWinGameState").has_value());
    EXPECT_FALSE(FirstFrame(run, "state_enter", 0, "RunnerLoseGameState").has_value());
    // The sine sweeps the runner across rows on both sides: it takes some of the 300 pickups and
    // meets some of the 20 plots, without being on every row.
    const auto picked = Lines(run, "picked", 0, kLast).size();
    EXPECT_GT(picked, 20u);
    EXPECT_LT(picked, 300u);
    EXPECT_GT(Lines(run, "plot_hit", 0, kLast).size(), 0u);
}

}  // namespace
