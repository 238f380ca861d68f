#include "engine/window/window_placement.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::FitPlacement;
using engine::ScreenArea;
using engine::WindowPlacement;

struct FitCase {
    const char* name;
    WindowPlacement wanted;
    ScreenArea area;
    WindowPlacement expected;
};

class FitPlacementCases : public testing::TestWithParam<FitCase> {};

TEST_P(FitPlacementCases, TheWindowFitsOnTheDisplayWithItsTitleBar) {
    const FitCase& c = GetParam();
    const WindowPlacement got = FitPlacement(c.wanted, c.area, 32);
    EXPECT_EQ(got.x, c.expected.x);
    EXPECT_EQ(got.y, c.expected.y);
    EXPECT_EQ(got.width, c.expected.width);
    EXPECT_EQ(got.height, c.expected.height);
    EXPECT_EQ(got.fullscreen, c.wanted.fullscreen) << "fitting never changes fullscreen";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitPlacementCases,
    testing::Values(
        // 540 x 960 fits a 1920 x 1080 desktop: centred below the title bar.
        FitCase{"fitsCentred", {0, 0, 540, 960}, {0, 0, 1920, 1080}, {690, 76, 540, 960}},
        // A 768-point tall laptop: shrunk to 736 high, the aspect kept.
        FitCase{"shrunkToTheHeight", {0, 0, 540, 960}, {0, 0, 1366, 768}, {476, 32, 414, 736}},
        // A remembered position off the right and the top edge is pulled back on screen.
        FitCase{"pulledBackOnScreen",
                {1800, -50, 540, 960, false, true},
                {0, 0, 1920, 1080},
                {1380, 32, 540, 960}},
        // A second display to the right, with a panel at its top.
        FitCase{"onASecondDisplay",
                {2000, 100, 540, 960, false, true},
                {1920, 40, 1920, 1040},
                {2000, 100, 540, 960}},
        FitCase{"noDisplayKnown", {5, 6, 540, 960, false, true}, {0, 0, 0, 0}, {5, 6, 540, 960}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FitPlacement, KeepsTheFullscreenFlag) {
    WindowPlacement wanted;
    wanted.fullscreen = true;
    EXPECT_TRUE(FitPlacement(wanted, {0, 0, 800, 600}).fullscreen);
}

}  // namespace
