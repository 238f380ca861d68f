// Steering on the shipped first level: how far across the track a drag takes the runner, read
// from the trace's `finger_up` lines.
#include <gtest/gtest.h>

#include <string>

#include "e2e/headless_game.h"

namespace {

using namespace e2e;

struct SteerCase {
    const char* name;
    int dragPixels;  // from the left edge of the track, to the right
    double minOffset, maxOffset;
};

class Steering : public testing::TestWithParam<SteerCase> {};

TEST_P(Steering, ADragFromTheLeftEdgeCrossesTheTrackInProportion) {
    const SteerCase& c = GetParam();
    json events = Press(30, kScreenMiddleX, kScreenMiddleY);
    // A long drag to the left puts the runner on the left edge of the track.
    Append(events, Drag(60, kScreenWidth - 20, 20, 10));
    Append(events, Drag(90, 100, 100 + c.dragPixels, 10));
    GameRun run = Play(std::string("steer_") + c.name, events);
    ASSERT_EQ(run.exitCode, 0);
    std::vector<json> releases = Lines(run, "finger_up", 31, 200);
    ASSERT_EQ(releases.size(), 2u);
    EXPECT_DOUBLE_EQ(releases[0].at("offset").get<double>(), -2.0) << "the left edge";
    const double offset = releases[1].at("offset");
    EXPECT_GE(offset, c.minOffset);
    EXPECT_LE(offset, c.maxOffset);
}

// The track is 4 units wide from edge to edge; the screen is 540 pixels wide.
INSTANTIATE_TEST_SUITE_P(Cases, Steering,
                         testing::Values(SteerCase{"quarterScreen", 135, -0.3, 0.3},
                                         SteerCase{"halfScreen", 270, 1.8, 2.0},
                                         SteerCase{"tinyDrag", 6, -1.95, -1.85}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
