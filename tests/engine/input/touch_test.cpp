/*
 * Contacts pushed through Finger are followed frame by frame through the touch list, covering
 * phases, finger ids, tap detection and the multi-touch switch. Events queue up until Frame, which
 * sets the phases and times that the checks read. A finished contact stays in the list for the one
 * frame that reports its end, so isTap and tapCount have to be read right after that frame. Time
 * advances by 1/60 s a frame, which is how the tests turn frame counts into durations.
 */
#include <gtest/gtest.h>

#include "input_fixture.h"

using engine::ContactAction;
using engine::TouchPhase;
using engine::Vec2;

using TouchTest = input_test::InputFixture;

TEST_F(TouchTest, PhasesOfOneContact) {
    Finger(ContactAction::Down, 42, {10, 10});
    Finger(ContactAction::Move, 42, {12, 10});  // a move in the frame it began keeps it Began
    Frame();
    ASSERT_EQ(input.touches().size(), 1u);
    // This reference is read only until the next Frame; the later checks index the list afresh.
    const engine::Touch& began = input.touches()[0];
    EXPECT_EQ(began.phase, TouchPhase::Began);
    EXPECT_EQ(began.fingerId, 0);
    EXPECT_EQ(began.startPosition, Vec2(10, 10));
    EXPECT_EQ(began.position, Vec2(12, 10));

    Frame();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(input.touches()[0].deltaPosition, Vec2(0, 0));

    Finger(ContactAction::Move, 42, {20, 15});
    Frame();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
    // Measured from (12, 10), where the previous frame left the finger, not from the start
    // position.
    EXPECT_EQ(input.touches()[0].deltaPosition, Vec2(8, 5));
    EXPECT_NEAR(input.touches()[0].deltaTime, 1.0f / 60.0f, 1e-6f);

    Finger(ContactAction::Up, 42);
    Frame();
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(input.touches()[0].position, Vec2(20, 15));
    // The contact began in the first frame and ended in the fourth, so three frame steps lie
    // between.
    EXPECT_NEAR(input.touches()[0].time - input.touches()[0].startTime, 3.0 / 60.0, 1e-6);

    Frame();
    EXPECT_TRUE(input.touches().empty());
}

TEST_F(TouchTest, FingersKeepTheOrderTheyBeganInAndReuseFreedIds) {
    Finger(ContactAction::Down, 100, {1, 1});
    Finger(ContactAction::Down, 200, {2, 2});
    Frame();
    ASSERT_EQ(input.touches().size(), 2u);
    EXPECT_EQ(input.touches()[0].fingerId, 0);
    EXPECT_EQ(input.touches()[1].fingerId, 1);
    Finger(ContactAction::Up, 100);
    // The first frame reports finger 100 as Ended and the second drops it from the list, which
    // leaves id 0 free for finger 300.
    Frame();
    Frame();
    Finger(ContactAction::Down, 300, {3, 3});
    Frame();
    ASSERT_EQ(input.touches().size(), 2u);
    EXPECT_EQ(input.touches()[0].fingerId, 1);  // finger 200, still down, comes first
    EXPECT_EQ(input.touches()[1].fingerId, 0);  // the new one takes the freed id
    EXPECT_EQ(input.touches()[1].phase, TouchPhase::Began);
}

// The contact is one frame long and does not move, so it is within both tap limits; only the
// cancellation rules it out.
TEST_F(TouchTest, CancelledContactIsNeverATap) {
    Finger(ContactAction::Down, 1, {5, 5});
    Frame();
    Finger(ContactAction::Cancel, 1);
    Frame();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Cancelled);
    EXPECT_FALSE(input.touches()[0].isTap);
}

// --- Tap classification -------------------------------------------------------------------------

struct TapCase {
    const char* name;
    int framesDown;  // frames between the press and the release (1/60 s each)
    float travel;    // pixels the finger strays, and comes back
    bool returns;    // whether it comes back to where it began before lifting
    bool expectTap;
};

// Each case runs one contact from press to release and checks how it is classified.
class TapTest : public input_test::InputFixture, public ::testing::WithParamInterface<TapCase> {};

// Default limits: at most 0.5 s and at most 20 pixels from the start at any moment.
TEST_P(TapTest, ClassifiesAFinishedContact) {
    const TapCase& c = GetParam();
    Finger(ContactAction::Down, 1, {100, 100});
    Frame();
    Finger(ContactAction::Move, 1, {100 + c.travel, 100});
    // One frame has already run since the press, so the loop runs one fewer; the Up is then seen
    // exactly framesDown frames after the Down. For 30 that is 30/60 = 0.5 s, still a tap, and for
    // 31 about 0.517 s, too long.
    for (int i = 1; i < c.framesDown; ++i) Frame();
    // The stray was processed in the frames above, so the return cannot hide it: the limit applies
    // to the farthest distance reached, not to where the finger lifts.
    if (c.returns) Finger(ContactAction::Move, 1, {100, 100});
    Finger(ContactAction::Up, 1);
    Frame();
    ASSERT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(input.touches()[0].isTap, c.expectTap);
}

// Both limits are inclusive, so each is tested at its exact value and one step past it. The names
// become part of the test names, where googletest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Limits, TapTest,
                         ::testing::Values(TapCase{"quick_still", 3, 0, false, true},
                                           TapCase{"exactly_half_a_second", 30, 0, false, true},
                                           TapCase{"one_frame_too_long", 31, 0, false, false},
                                           TapCase{"moved_exactly_the_limit", 5, 20, false, true},
                                           TapCase{"moved_past_the_limit", 5, 21, false, false},
                                           TapCase{"strayed_and_came_back", 5, 40, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchTest, QuickTapsNearbyCountUp) {
    auto tap = [&](Vec2 at, int gapFrames) {
        Finger(ContactAction::Down, 1, at);
        Frame();
        Finger(ContactAction::Up, 1);
        Frame();
        // Read before the gap frames run, since the ended touch leaves the list in the next one.
        // The gap therefore separates this tap from the following call's.
        int count = input.touches()[0].tapCount;
        Frames(gapFrames);
        return count;
    };
    EXPECT_EQ(tap({100, 100}, 5), 1);
    EXPECT_EQ(tap({110, 100}, 5), 2);
    EXPECT_EQ(tap({110, 100}, 30), 3);  // then a pause past the 0.35 s interval
    EXPECT_EQ(tap({110, 100}, 5), 1);
    EXPECT_EQ(tap({300, 100}, 5), 1);  // too far from the previous tap
}

TEST_F(TouchTest, LimitsCanBeChanged) {
    engine::TapLimits limits;
    limits.maxDuration = 0.05f;
    input.SetTapLimits(limits);
    Finger(ContactAction::Down, 1, {0, 0});
    // The release comes 5 frames after the press, about 0.083 s: over the new limit of 0.05 s but
    // well inside the default of 0.5 s.
    Frames(5);
    Finger(ContactAction::Up, 1);
    Frame();
    EXPECT_FALSE(input.touches()[0].isTap);
}

TEST_F(TouchTest, WithMultiTouchOffOnlyOneFingerIsTracked) {
    input.SetMultiTouchEnabled(false);
    Finger(ContactAction::Down, 1, {5, 5});
    Finger(ContactAction::Down, 2, {50, 50});
    Frame();
    ASSERT_EQ(input.touches().size(), 1u);
    // Finger 2 was refused when it went down, so its later move and release must not be applied to
    // finger 1.
    Finger(ContactAction::Move, 2, {60, 60});
    Finger(ContactAction::Up, 2);
    Frame();
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(input.touches()[0].position, Vec2(5, 5));
}
