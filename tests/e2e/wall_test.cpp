// The first wall of scored blocks the shipped levels bring (the fifth level's): what the pole and
// the buckets meet when the runner steers into it, judged by the trace's hits and score.
#include <gtest/gtest.h>

#include <string>

#include "e2e/headless_game.h"

namespace {

using namespace e2e;

struct WallCase {
    const char* name;
    int dragFromLeftEdge;  // pixels to the right of the left edge of the track
    double minOffset, maxOffset;
};

// The level that brings walls, played first; its first wall shows 10 on its left block and 20 on
// its right one.
constexpr int kWallLevel = 5;

class FirstWall : public testing::TestWithParam<WallCase> {};

TEST_P(FirstWall, AHitBlockAddsItsNumberOnceAndStandingBlocksAreNeverPassedThrough) {
    const WallCase& c = GetParam();
    json events = Press(30, kScreenMiddleX, kScreenMiddleY);
    Append(events, Drag(40, kScreenWidth - 20, 20, 5));
    Append(events, Drag(60, 40, 40 + c.dragFromLeftEdge, 5));
    const std::string name = std::string("wall_") + c.name;
    GameRun run = Play(name, events, 3000, ShippedLevelFirst(name, kWallLevel));
    ASSERT_EQ(run.exitCode, 0);
    auto releases = Lines(run, "finger_up", 31, 100);
    ASSERT_EQ(releases.size(), 2u);
    const double offset = releases[1].at("offset");
    ASSERT_GE(offset, c.minOffset);
    ASSERT_LE(offset, c.maxOffset);

    auto hit = FirstLine(run, "obstacle_hit", 100);
    ASSERT_TRUE(hit) << "the runner at offset " << offset << " ran into the right block";
    EXPECT_EQ(hit->at("object"), "RightBloc");
    const int hitFrame = hit->at("frame");
    double before = 0;
    for (const json& l : Lines(run, "score", 0, hitFrame)) before = l.at("value");
    auto scores = Lines(run, "score", hitFrame, hitFrame + 120);
    ASSERT_EQ(scores.size(), 1u) << "one block, one change of score, however many pieces the pole met";
    EXPECT_DOUBLE_EQ(scores[0].at("value").get<double>(), before + 20);
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstWall,
                         testing::Values(WallCase{"poleAtTheRightEdge", 300, 1.99, 2.0},
                                         // Only the right bucket reaches past the inner face of the block.
                                         WallCase{"bucketOnly", 178, 0.55, 0.75}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
