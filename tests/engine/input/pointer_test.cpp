#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "input_fixture.h"

using engine::Vec2;
using input_test::InputFixture;

namespace {

struct PointerFrame {
    bool wentDown, held, released;
    Vec2 position, delta;
};

void ExpectPointer(const engine::PointerState& p, const PointerFrame& want, int frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    EXPECT_EQ(p.wentDown, want.wentDown);
    EXPECT_EQ(p.held, want.held);
    EXPECT_EQ(p.released, want.released);
    EXPECT_EQ(p.position, want.position);
    EXPECT_EQ(p.delta, want.delta);
}

}  // namespace

using PointerTest = InputFixture;

// A drag as the runner's controller reads it: the movement since the previous frame.
TEST_F(PointerTest, PressDragAndReleaseReportEachFrame) {
    Down({100, 200});
    Frame();
    ExpectPointer(input.pointer(), {true, true, false, {100, 200}, {0, 0}}, 1);
    Move({130, 200});
    Frame();
    ExpectPointer(input.pointer(), {false, true, false, {130, 200}, {30, 0}}, 2);
    Move({125, 210});
    Frame();
    ExpectPointer(input.pointer(), {false, true, false, {125, 210}, {-5, 10}}, 3);
    Frame();
    ExpectPointer(input.pointer(), {false, true, false, {125, 210}, {0, 0}}, 4);
    Up();
    Frame();
    ExpectPointer(input.pointer(), {false, false, true, {125, 210}, {0, 0}}, 5);
    Frame();
    ExpectPointer(input.pointer(), {false, false, false, {125, 210}, {0, 0}}, 6);
}

// A click faster than a frame must still be seen as a press by whoever reads "went down".
TEST_F(PointerTest, PressAndReleaseInOneFrameSpanTwoFrames) {
    Down({10, 10});
    Up();
    Frame();
    EXPECT_TRUE(input.pointer().wentDown);
    EXPECT_TRUE(input.pointer().held);
    EXPECT_FALSE(input.pointer().released);
    Frame();
    EXPECT_FALSE(input.pointer().wentDown);
    EXPECT_TRUE(input.pointer().released);
    EXPECT_FALSE(input.pointer().held);
}

// Release then press again within one frame: the second press waits a frame, so no frame
// reports a release and a press at once.
TEST_F(PointerTest, ReleaseAndPressAgainInOneFrame) {
    Down({10, 10});
    Frame();
    Up();
    Down({50, 50});
    Frame();
    EXPECT_TRUE(input.pointer().released);
    EXPECT_FALSE(input.pointer().wentDown);
    Frame();
    EXPECT_TRUE(input.pointer().wentDown);
    EXPECT_EQ(input.pointer().position, Vec2(50, 50));
}

TEST_F(PointerTest, HoveringMouseMovesThePointerWithoutPressing) {
    Move({40, 60});
    Frame();
    EXPECT_FALSE(input.pointer().held);
    EXPECT_EQ(input.pointer().position, Vec2(40, 60));
    EXPECT_TRUE(input.touches().empty());
}

// The first finger on an empty screen drives the pointer; a second finger never takes over,
// even after the first is lifted, so the pointer does not jump.
TEST_F(PointerTest, PrimaryIsTheFirstFingerOnAnEmptyScreen) {
    using engine::ContactAction;
    Finger(ContactAction::Down, 7, {100, 100});
    Frame();
    Finger(ContactAction::Down, 8, {300, 300});
    Finger(ContactAction::Move, 8, {310, 300});
    Frame();
    EXPECT_EQ(input.pointer().position, Vec2(100, 100));
    EXPECT_FALSE(input.pointer().wentDown);
    Finger(ContactAction::Up, 7);
    Frame();
    EXPECT_TRUE(input.pointer().released);
    Finger(ContactAction::Move, 8, {320, 300});
    Frame();
    EXPECT_FALSE(input.pointer().held);
    EXPECT_EQ(input.pointer().position, Vec2(100, 100));
    Finger(ContactAction::Up, 8);
    Finger(ContactAction::Down, 9, {5, 5});
    Frame();
    Frame();
    EXPECT_TRUE(input.pointer().held);
    EXPECT_EQ(input.pointer().position, Vec2(5, 5));
}

TEST_F(PointerTest, LosingFocusCancelsThePress) {
    Down({10, 10});
    Frame();
    world.SetApplicationPaused(true);
    Frame();
    EXPECT_TRUE(input.pointer().released);
    EXPECT_TRUE(input.pointer().cancelled);
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].phase, engine::TouchPhase::Cancelled);
}

// --- UI capture -------------------------------------------------------------------------------

using UiCaptureTest = InputFixture;

// A press on a button is the button's: the game sees no press, drag or release of it.
TEST_F(UiCaptureTest, ClaimedPressIsHiddenFromTheGameForItsWholeLength) {
    input.AddPressClaimer(nullptr, [](Vec2 p) { return p.y > 900; });
    Down({100, 950});
    Frame();
    EXPECT_TRUE(input.PointerCapturedByUI());
    EXPECT_FALSE(input.pointer().wentDown);
    EXPECT_FALSE(input.pointer().held);
    EXPECT_TRUE(input.rawPointer().wentDown);
    EXPECT_TRUE(input.touches()[0].capturedByUI);
    Move({100, 500});
    Frame();
    EXPECT_FALSE(input.pointer().held);
    EXPECT_EQ(input.pointer().delta, Vec2(0, 0));
    Up();
    Frame();
    EXPECT_TRUE(input.PointerCapturedByUI());
    EXPECT_FALSE(input.pointer().released);
    EXPECT_TRUE(input.rawPointer().released);
    // The next press, off the button, is the game's again.
    Down({100, 100});
    Frame();
    EXPECT_FALSE(input.PointerCapturedByUI());
    EXPECT_TRUE(input.pointer().wentDown);
}

TEST_F(UiCaptureTest, ClaimerOfADestroyedOwnerIsDropped) {
    auto* owner = world.CreateObject("button");
    int asked = 0;
    input.AddPressClaimer(owner, [&](Vec2) {
        ++asked;
        return true;
    });
    world.Destroy(owner);
    Frame();
    Down({1, 1});
    Frame();
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(input.pointer().wentDown);
}

TEST_F(UiCaptureTest, ClaimingDuringTheFrameHidesThePressFromLaterReaders) {
    Down({1, 1});
    Frame();
    EXPECT_TRUE(input.pointer().wentDown);
    input.ClaimPrimaryPress();
    EXPECT_FALSE(input.pointer().wentDown);
    EXPECT_TRUE(input.touches()[0].capturedByUI);
}
