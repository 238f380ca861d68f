/*
 * Checks how a panel bound to game states follows the state machine: entering a linked state shows
 * it and plays its animation from the beginning, and leaving that state hides it and cancels the
 * play. The tests move the machine with Go(), pass time with Run() and read the result from the
 * object's active flag, the child's scale and the completion log. The scale runs linearly from 1
 * to 2 in one second, so its value tells how far a play has got.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "framework/ui/panel_fixture.h"

using namespace Quorvix::Framework;
using ui_testing::PanelTest;

TEST_F(PanelTest, AStateBoundPanelIsHiddenOnCreationAfterItsPartsWereCreated) {
    auto* panel = MakePanel({playing});
    EXPECT_FALSE(Shown(*panel));
    EXPECT_FALSE(panel->animationGroup->IsPlayingAnimation());
    EXPECT_TRUE(panel->animationGroup->animations[0]->IsCreated())
        << "the animation captured its initial state before the panel hid itself";
}

TEST_F(PanelTest, ShownWithItsStateAndHiddenWhenTheStateIsLeftWithoutCompletion) {
    auto* panel = MakePanel({playing});
    Go(start);
    EXPECT_FALSE(Shown(*panel));
    Go(playing);
    EXPECT_TRUE(Shown(*panel));
    EXPECT_TRUE(panel->animationGroup->IsPlayingAnimation());
    Run(0.5f);
    // Half of the one-second tween gives 1 + 0.5 = 1.5. The tolerance of 0.02 covers one frame,
    // which changes the scale by about 0.017.
    EXPECT_NEAR(Scale(*panel), 1.5f, 0.02f);

    Go(win);
    EXPECT_FALSE(Shown(*panel));
    EXPECT_FALSE(panel->animationGroup->IsPlayingAnimation());
    // Long enough for a tween that was still running to reach 2 and complete.
    Run(1);
    EXPECT_NEAR(Scale(*panel), 1.5f, 0.02f) << "cancelled tweens stop where they are";
    EXPECT_TRUE(log.empty()) << "hiding raises no completion";
}

TEST_F(PanelTest, ShowingAgainResetsTheAnimationBeforePlayingIt) {
    auto* panel = MakePanel({playing});
    Go(start);
    Go(playing);
    Run(0.5f);
    Go(lose);
    Go(start);
    Go(playing);
    // The first play stopped near 1.5, and no frame has run since the panel was shown again, so
    // only a reset can explain exactly 1.
    EXPECT_FLOAT_EQ(Scale(*panel), 1) << "back at its captured initial state";
    Run(1.1f);
    EXPECT_FLOAT_EQ(Scale(*panel), 2);
    EXPECT_EQ(log, Completed("Panel"));
}

TEST_F(PanelTest, APanelLinkedToTheStateLeftAndTheStateEnteredRestarts) {
    auto* panel = MakePanel({playing, win});
    Go(start);
    Go(playing);
    Run(0.6f);
    Go(win);
    EXPECT_TRUE(Shown(*panel));
    EXPECT_FLOAT_EQ(Scale(*panel), 1);
    // The two runs add up to 1.2 s, more than the tween lasts, but only 0.6 s have passed since
    // the restart. The next 0.5 s bring that to 1.1 s and complete it.
    Run(0.6f);
    EXPECT_TRUE(panel->animationGroup->IsPlayingAnimation()) << "without a restart it would be over";
    EXPECT_TRUE(log.empty());
    Run(0.5f);
    EXPECT_EQ(log, Completed("Panel"));

    // The same through a state's move to itself.
    log.clear();
    Run(0.1f);
    Go(win);
    EXPECT_TRUE(Shown(*panel));
    EXPECT_TRUE(panel->animationGroup->IsPlayingAnimation());
}

TEST_F(PanelTest, HidingAfterTheAnimationHasFinishedCancelsNothing) {
    auto* panel = MakePanel({playing});
    Go(start);
    Go(playing);
    Run(1.2f);
    ASSERT_EQ(log, Completed("Panel"));
    Go(win);
    EXPECT_FALSE(Shown(*panel));
    EXPECT_EQ(log, Completed("Panel")) << "no second completion";
    EXPECT_FLOAT_EQ(Scale(*panel), 2);
}

TEST_F(PanelTest, APanelWithoutLinkedStatesIsNeverShownByTheGameflow) {
    auto* panel = MakePanel({});
    // The order follows the fixture's transitions, so each move succeeds and all four states are
    // entered.
    for (auto* state : {start, playing, win, start, playing, lose, start}) {
        ASSERT_TRUE(Go(state));
        EXPECT_FALSE(Shown(*panel));
    }
}

TEST_F(PanelTest, APanelWithoutAnimationShowsAndHidesItsObjectOnly) {
    auto* panel = MakePanel({start, nullptr, lose}, false);  // an empty entry links nothing
    Go(start);
    EXPECT_TRUE(Shown(*panel));
    Go(playing);
    EXPECT_FALSE(Shown(*panel));
    Go(lose);
    EXPECT_TRUE(Shown(*panel));
}

TEST_F(PanelTest, ADestroyedPanelNoLongerHearsItsStates) {
    auto* panel = MakePanel({playing});
    engine::Ref<GameStateUIPanel> ref(panel);
    world.Destroy(&panel->gameObject());
    // Rounds to a single frame, which is enough for the destruction to take effect before the
    // reference is checked.
    Run(0.02f);
    ASSERT_FALSE(ref);
    Go(start);
    Go(playing);  // would reach a destroyed panel if its handlers stayed
    EXPECT_FALSE(ref);
}
