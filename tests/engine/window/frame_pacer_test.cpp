#include "engine/window/frame_pacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using engine::FramePacer;
using namespace std::chrono_literals;

// A pacer on a fake clock: each frame "takes" a given time before the pacer is asked to wait, and
// the sleeps it asks for advance the clock.
struct FakeLoop {
    FramePacer pacer;
    FramePacer::Clock::time_point now{};
    std::vector<double> sleptMs;

    FakeLoop() {
        pacer.SetClock([this] { return now; },
                       [this](FramePacer::Clock::duration d) {
                           sleptMs.push_back(std::chrono::duration<double, std::milli>(d).count());
                           now += d;
                       });
    }
    void Frame(std::chrono::microseconds work) {
        now += work;
        pacer.WaitForNextFrame();
    }
};

TEST(FramePacer, TheFixedFrameTimeIsASixtiethBydefault) {
    EXPECT_FLOAT_EQ(FramePacer().frameTime(), 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(FramePacer(30).frameTime(), 1.0f / 30.0f);
}

TEST(FramePacer, AFastLoopSleepsTheRestOfEachFrame) {
    FakeLoop loop;
    loop.Frame(2ms);  // starts the schedule
    const auto start = loop.now;
    for (int i = 0; i < 60; ++i) loop.Frame(3ms);
    // Sixty frames take one second, whatever the work per frame.
    EXPECT_NEAR(std::chrono::duration<double>(loop.now - start).count(), 1.0, 1e-3);
    ASSERT_EQ(loop.sleptMs.size(), 60u);
    EXPECT_NEAR(loop.sleptMs.back(), 1000.0 / 60 - 3, 1e-3);
}

TEST(FramePacer, ASlowFrameIsMadeUpByShorterSleepsAndAStallStartsAfresh) {
    FakeLoop loop;
    loop.Frame(1ms);
    loop.Frame(25ms);  // 8.3 ms late: no sleep
    EXPECT_TRUE(loop.sleptMs.empty());
    loop.Frame(1ms);  // the next frame is due 8.3 ms after this one's start
    ASSERT_EQ(loop.sleptMs.size(), 1u);
    EXPECT_NEAR(loop.sleptMs[0], 2 * 1000.0 / 60 - 25 - 1, 1e-3);
    loop.Frame(500ms);  // a stall: no burst of frames to catch up afterwards
    loop.Frame(1ms);
    ASSERT_EQ(loop.sleptMs.size(), 2u);
    EXPECT_NEAR(loop.sleptMs[1], 1000.0 / 60 - 1, 1e-3);
}

TEST(FramePacer, UnderVsyncItSleepsOnlyWhenTheSwapDidNotWait) {
    FakeLoop loop;
    loop.pacer.SetVsyncPaces(true);
    loop.Frame(1ms);
    loop.Frame(16ms);  // the swap waited: a fraction of a millisecond early is left alone
    EXPECT_TRUE(loop.sleptMs.empty());
    loop.Frame(1ms);  // a minimised window: the swap returned at once
    ASSERT_EQ(loop.sleptMs.size(), 1u);
}

struct VsyncCase {
    const char* name;
    int refreshHz;
    int swapInterval;
    bool matches;
};

class VsyncMatchesTest : public testing::TestWithParam<VsyncCase> {};

TEST_P(VsyncMatchesTest, OnlyA60HzDisplayWithSwapsSyncedPacesTheGame) {
    EXPECT_EQ(engine::VsyncMatches(GetParam().refreshHz, GetParam().swapInterval), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(Cases, VsyncMatchesTest,
                         testing::Values(VsyncCase{"at60", 60, 1, true},
                                         VsyncCase{"adaptive60", 60, -1, true},
                                         VsyncCase{"at59", 59, 1, true}, VsyncCase{"at144", 144, 1, false},
                                         VsyncCase{"at30", 30, 1, false}, VsyncCase{"swapOff", 60, 0, false},
                                         VsyncCase{"unknownRate", 0, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
