// Pass counts, loop modes and completion of tweens, frame by frame.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/tween/tween_system.h"

namespace {

using engine::LoopType;
using engine::Tween;
using engine::TweenSystem;

// Passes in these tests mostly last one second, so four frames make one pass, and sums of quarters
// stay exact enough to compare with plain equality.
constexpr float kPassFrame = 0.25f;  // exact in binary, so pass boundaries fall on frames

struct PassCase {
    const char* name;
    std::function<void(Tween&)> configure;
    // What passCount() reports right after configuring. A ping-pong of n reads back as 2n, while 0
    // and -1 are kept as given. A default tween also reads 0 yet completes after one pass, so the
    // count alone does not tell it from an endless SetLoopCount(0).
    int expectedPassCount;
    // Seconds until completion; 0 when it must never complete.
    float completesAfter;
    // The value the tween leaves behind when it completes (0 start, 1 target).
    float finalValue;
};

// With one-second passes the completion time equals the number of passes. An even number of
// back-and-forth passes ends at the start value and an odd number at the target: ping-pong 1 makes
// 2 passes and leaves 0, while SetLoops with 3 passes leaves 1.
const PassCase kPassCases[] = {
    {"one pass by default", [](Tween&) {}, 0, 1, 1},
    {"loop count 1", [](Tween& t) { t.SetLoopCount(1); }, 1, 1, 1},
    {"loop count 3", [](Tween& t) { t.SetLoopCount(3); }, 3, 3, 1},
    {"loop count 0 never completes", [](Tween& t) { t.SetLoopCount(0); }, 0, 0, 0},
    {"loop count -1 never completes", [](Tween& t) { t.SetLoopCount(-1); }, -1, 0, 0},
    {"ping-pong 1 goes out and back", [](Tween& t) { t.SetPingPong(1); }, 2, 2, 0},
    {"ping-pong 2 gives four passes", [](Tween& t) { t.SetPingPong(2); }, 4, 4, 0},
    {"ping-pong 0 never completes", [](Tween& t) { t.SetPingPong(0); }, 0, 0, 0},
    {"ping-pong -1 stays -1", [](Tween& t) { t.SetPingPong(-1); }, -1, 0, 0},
    {"ping-pong after a loop count replaces it", [](Tween& t) { t.SetLoopCount(5).SetPingPong(1); }, 2, 2, 0},
    {"a loop count after ping-pong replaces it", [](Tween& t) { t.SetPingPong(3).SetLoopCount(2); }, 2, 2, 1},
    {"three back-and-forth passes end at the target", [](Tween& t) { t.SetLoops(LoopType::BackAndForth, 3); },
     3, 3, 1},
};

class TweenPasses : public ::testing::Test {
protected:
    engine::World world;
    // Members are initialised in declaration order, so world has to stay above this reference.
    TweenSystem& tweens = world.AddSubsystem<TweenSystem>(world);
};

// The cases share one world, so a tween left over from one case would still be updated during the
// next.
TEST_F(TweenPasses, PassCountsAndCompletion) {
    for (const PassCase& c : kPassCases) {
        SCOPED_TRACE(c.name);
        float value = -1;
        int completions = 0;
        float completedAt = -1;
        float clock = 0;
        Tween& t = tweens.Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; });
        c.configure(t);
        EXPECT_EQ(t.passCount(), c.expectedPassCount);
        engine::TweenId id = t.Id();
        // clock is captured by reference, so the callback records the time of the frame that runs
        // it.
        t.OnComplete([&] {
            ++completions;
            completedAt = clock;
        });
        // 80 frames are 20 seconds. The longest finite case needs 4, which leaves plenty of frames
        // for a wrong second completion to show up.
        for (int frame = 0; frame < 80; ++frame) {
            // The clock moves before the frame runs, so a callback inside the frame sees the time
            // at the frame's end. The other way round, a one-second tween would be recorded at
            // 0.75.
            clock += kPassFrame;
            world.RunFrame(kPassFrame);
        }
        if (c.completesAfter > 0) {
            EXPECT_EQ(completions, 1);
            EXPECT_FLOAT_EQ(completedAt, c.completesAfter);
            EXPECT_FLOAT_EQ(value, c.finalValue);
            EXPECT_FALSE(tweens.IsRunning(id));
        } else {
            EXPECT_EQ(completions, 0);
            EXPECT_TRUE(tweens.IsRunning(id));
            // An endless tween must be cancelled here: its callbacks refer to locals of this
            // iteration, and the next case's frames would call them after those locals are gone.
            tweens.Cancel(id);
        }
    }
}

TEST_F(TweenPasses, RestartRunsFromTheStartAndBackAndForthFlips) {
    std::vector<float> restart, pingPong;
    tweens.Value(0.0f, 1.0f, 1.0f, [&](float v) { restart.push_back(v); }).SetLoopCount(2);
    tweens.Value(0.0f, 1.0f, 1.0f, [&](float v) { pingPong.push_back(v); }).SetPingPong(1);
    for (int i = 0; i < 8; ++i) world.RunFrame(kPassFrame);
    // The fourth frame falls exactly on the pass boundary. The restarting tween already shows the
    // start of its second pass, 0, and reaches 1 only at the very end; the ping-pong shows 1 there
    // because both passes meet at the target.
    const std::vector<float> expectedRestart = {0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 1};
    const std::vector<float> expectedPingPong = {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0};
    EXPECT_EQ(restart, expectedRestart);
    EXPECT_EQ(pingPong, expectedPingPong);
}

TEST_F(TweenPasses, EachBackwardPassIsEasedInItsOwnDirection) {
    std::vector<float> values;
    tweens.Value(0.0f, 1.0f, 1.0f, [&](float v) { values.push_back(v); })
        .SetEase(engine::Ease::InQuad)
        .SetPingPong(1);
    // Six frames cover the way out and half of the way back. A quarter into the return the value
    // is 1 - 0.0625 = 0.9375; replaying the outward curve in reverse would give 0.75 squared,
    // 0.5625.
    for (int i = 0; i < 6; ++i) world.RunFrame(kPassFrame);
    // Out: t^2. Back: 1 - t^2, so the return starts slowly as well.
    const std::vector<float> expected = {0.0625f, 0.25f, 0.5625f, 1, 1 - 0.0625f, 0.75f};
    // A fatal check, because the loop below indexes both vectors by the same counter.
    ASSERT_EQ(values.size(), expected.size());
    for (size_t i = 0; i < values.size(); ++i) EXPECT_FLOAT_EQ(values[i], expected[i]) << i;
}

TEST_F(TweenPasses, ALongFrameSkipsWholePasses) {
    float value = -1;
    int completions = 0;
    tweens.Value(0.0f, 10.0f, 1.0f, [&](float v) { value = v; }).SetPingPong(2).OnComplete([&] {
        ++completions;
    });
    world.RunFrame(2.5f);  // half-way through the third pass, going out again
    EXPECT_FLOAT_EQ(value, 5);
    // Two pass boundaries were crossed in that single frame, and neither counts as a completion.
    EXPECT_EQ(completions, 0);
    // This overshoots the remaining 1.5 passes by far. The tween must still land exactly on its
    // end value and complete once.
    world.RunFrame(10);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(value, 0);
}

struct ZeroCase {
    const char* name;
    float duration;
    std::function<void(Tween&)> configure;
};

TEST_F(TweenPasses, ZeroOrNegativeDurationCompletesOnTheFirstUpdate) {
    // A duration without length ends the tween even when it is set to loop forever. NaN has its
    // own row because comparisons such as "duration <= 0" are false for it.
    const ZeroCase cases[] = {
        {"zero", 0, [](Tween&) {}},
        {"negative", -2, [](Tween&) {}},
        {"zero, looping forever", 0, [](Tween& t) { t.SetLoopCount(-1); }},
        {"zero, ping-pong forever", 0, [](Tween& t) { t.SetPingPong(0); }},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), [](Tween&) {}},
    };
    for (const ZeroCase& c : cases) {
        SCOPED_TRACE(c.name);
        float value = -1;
        int completions = 0;
        Tween& t = tweens.Value(0.0f, 1.0f, c.duration, [&](float v) { value = v; });
        c.configure(t);
        t.OnComplete([&] { ++completions; });
        world.RunFrame(kPassFrame);
        EXPECT_EQ(completions, 1);
        // The check asks only that some value was delivered: -1 would mean the setter was not
        // called, and NaN would fail the comparison too.
        EXPECT_GE(value, 0);
        world.RunFrame(kPassFrame);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenPasses, DelayWaitsBeforeTheFirstPassAndTheStartIsReadThen) {
    float x = 0;
    std::vector<float> seen;
    // The getter and setter share x, so the change made during the delay is what the tween finds
    // when it reads its start.
    tweens.To([&] { return x; }, [&](float v) { x = v, seen.push_back(v); }, 10.0f, 1.0f).SetDelay(0.5f);
    world.RunFrame(kPassFrame);
    EXPECT_TRUE(seen.empty());
    x = 6;  // changed during the delay: the tween starts from here
    world.RunFrame(kPassFrame);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(seen[0], 6);  // first pass begins: 0 s into it
    // One more second carries x from 6 to 10, in linear steps of 1 per frame.
    for (int i = 0; i < 4; ++i) world.RunFrame(kPassFrame);
    EXPECT_FLOAT_EQ(x, 10);
}

TEST_F(TweenPasses, CompletionCallbacksRunOnceInOrderAfterTheTweenHasStopped) {
    std::vector<std::string> calls;
    engine::TweenId id = 0;
    Tween& t = tweens.Value(0.0f, 1.0f, 0.5f, [](float) {});
    id = t.Id();
    // A tween still listed as running inside its own callback would add "first, running" and fail
    // the comparison below. The second OnComplete adds to the first instead of replacing it.
    t.OnComplete([&] { calls.push_back(tweens.IsRunning(id) ? "first, running" : "first"); }).OnComplete([&] {
        calls.push_back("second");
    });
    EXPECT_EQ(t.CompletionCallbackCount(), 2u);
    for (int i = 0; i < 6; ++i) world.RunFrame(kPassFrame);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(TweenPasses, DelayedCallsFireAfterTheirDelayAndCanReschedule) {
    std::vector<double> fired;
    // The lambda calls itself through the captured std::function, so schedule and fired must both
    // outlive the frames run below.
    std::function<void()> schedule = [&] {
        tweens.DelayedCall(1.0f, [&] {
            fired.push_back(world.time().time);
            // The push comes before the size check, so the third call sees 3 and stops. The 20
            // frames last 5 seconds, enough for an unwanted fourth call to appear.
            if (fired.size() < 3) schedule();
        });
    };
    schedule();
    for (int i = 0; i < 20; ++i) world.RunFrame(kPassFrame);
    EXPECT_EQ(fired, (std::vector<double>{1, 2, 3}));
}

TEST_F(TweenPasses, UnscaledTweensRunWhileTheGameClockIsPaused) {
    // At scale 0 the eight frames add 2 seconds of unscaled time and no game time.
    world.time().timeScale = 0;
    int scaledDone = 0, unscaledDone = 0;
    tweens.Value(0.0f, 1.0f, 1.0f, [](float) {}).OnComplete([&] { ++scaledDone; });
    tweens.Value(0.0f, 1.0f, 1.0f, [](float) {}).SetUnscaledTime().OnComplete([&] { ++unscaledDone; });
    for (int i = 0; i < 8; ++i) world.RunFrame(kPassFrame);
    EXPECT_EQ(unscaledDone, 1);
    EXPECT_EQ(scaledDone, 0);
    // Two frames of 0.25 s at double speed give the scaled tween the full second it still needs.
    world.time().timeScale = 2;
    for (int i = 0; i < 2; ++i) world.RunFrame(kPassFrame);
    EXPECT_EQ(scaledDone, 1);
}

TEST_F(TweenPasses, IdsAreUniqueAndZeroNamesNone) {
    std::set<engine::TweenId> ids;
    for (int i = 0; i < 50; ++i) ids.insert(tweens.DelayedCall(0, [] {}).Id());
    // Running a frame between the two batches lets the zero-delay calls finish first. An id handed
    // out again afterwards would leave the set smaller than 100.
    world.RunFrame(kPassFrame);
    for (int i = 0; i < 50; ++i) ids.insert(tweens.Value(0.0f, 1.0f, 1.0f, [](float) {}).Id());
    EXPECT_EQ(ids.size(), 100u);
    EXPECT_FALSE(ids.contains(0));
    EXPECT_FALSE(tweens.IsRunning(0));
}

}  // namespace
