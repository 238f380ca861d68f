/*
 * Hand-built SDL events go into the input object, and the tests check the pointer, touch, key and
 * world state that results. FeedSdlEvent takes an event and the next Frame makes its effect
 * readable, so a test feeds, runs a frame, then checks. SDL measures y down from the top of the
 * window while the engine measures it up from the bottom, so the expected positions are flipped.
 * The hint test stands apart: it needs neither the fixture nor a frame.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "input_fixture.h"

using engine::Vec2;

namespace {

// The defaults describe a left click from a real mouse; a test passes SDL_TOUCH_MOUSEID or another
// button to get an event that must be dropped.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// x and y are fractions of the window from its top left, not pixels. The default device only has
// to differ from SDL_MOUSE_TOUCHID, which marks touches SDL made from the mouse.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

}  // namespace

using SdlFeedTest = input_test::InputFixture;

TEST_F(SdlFeedTest, MouseWindowCoordinatesBecomeBottomLeftPixels) {
    input.FeedSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 160));
    Frame();
    EXPECT_TRUE(input.pointer().wentDown);
    EXPECT_EQ(input.pointer().position, Vec2(100, kHeight - 160));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 120;
    motion.motion.y = 100;
    input.FeedSdlEvent(motion);
    Frame();
    // y went from 160 to 100 in window terms, which is 60 upwards once flipped, so the delta is
    // positive.
    EXPECT_EQ(input.pointer().delta, Vec2(20, 60));
}

// SDL repeats each touch as a mouse event; counting both would make two contacts of one finger.
TEST_F(SdlFeedTest, SynthesisedMouseEventsAndOtherButtonsAreIgnored) {
    input.FeedSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
    input.FeedSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT));
    Frame();
    EXPECT_FALSE(input.rawPointer().held);
    EXPECT_TRUE(input.touches().empty());
}

TEST_F(SdlFeedTest, FingersUseWindowFractions) {
    input.FeedSdlEvent(FingerEvent(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    Frame();
    ASSERT_EQ(input.touches().size(), 1u);
    // In the 540 by 960 window, x is 0.5 * 540 = 270 and y is (1 - 0.25) * 960 = 720.
    EXPECT_EQ(input.touches()[0].position, Vec2(270, 720));
    input.FeedSdlEvent(FingerEvent(SDL_FINGERUP, 77, 0.5f, 0.25f));
    Frame();
    EXPECT_EQ(input.touches()[0].phase, engine::TouchPhase::Ended);
}

TEST_F(SdlFeedTest, FingersAreTrackedEachOnTheirOwn) {
    input.FeedSdlEvent(FingerEvent(SDL_FINGERDOWN, 5, 0.25f, 0.5f));
    input.FeedSdlEvent(FingerEvent(SDL_FINGERDOWN, 9, 0.75f, 0.5f));
    Frame();
    ASSERT_EQ(input.touches().size(), 2u);
    input.FeedSdlEvent(FingerEvent(SDL_FINGERMOTION, 9, 0.75f, 0.25f));
    input.FeedSdlEvent(FingerEvent(SDL_FINGERUP, 5, 0.25f, 0.5f));
    Frame();
    ASSERT_EQ(input.touches().size(), 2u);
    // The list keeps the order the fingers began in, so finger 5 stays first although its release
    // was fed after finger 9's move.
    EXPECT_EQ(input.touches()[0].phase, engine::TouchPhase::Ended);
    EXPECT_EQ(input.touches()[1].phase, engine::TouchPhase::Moved);
    EXPECT_EQ(input.touches()[1].position, Vec2(405, 720));
}

// Touch events SDL makes from the mouse would give the mouse's one contact a second, finger one.
TEST_F(SdlFeedTest, TouchEventsSynthesisedFromTheMouseAreIgnored) {
    input.FeedSdlEvent(FingerEvent(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    Frame();
    EXPECT_TRUE(input.touches().empty());
}

TEST(SdlTouchHints, KeepMouseAndTouchApart) {
    engine::Input::ApplySdlTouchHints();
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS), "0");
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
}

TEST_F(SdlFeedTest, KeysByNameWithoutRepeats) {
    input.FeedSdlEvent(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    input.FeedSdlEvent(Key(SDL_KEYDOWN, SDLK_a));
    Frame();
    EXPECT_TRUE(input.GetKeyDown("escape"));
    EXPECT_TRUE(input.GetKeyDown("a"));
    input.FeedSdlEvent(Key(SDL_KEYUP, SDLK_a));
    // SDL sets repeat on auto-repeated key downs; this one must not press the key again after its
    // release.
    input.FeedSdlEvent(Key(SDL_KEYDOWN, SDLK_a, 1));
    Frame();
    EXPECT_TRUE(input.GetKeyUp("a"));
    EXPECT_FALSE(input.GetKey("a"));
}

TEST_F(SdlFeedTest, WindowResizeAndQuit) {
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 1080;
    resize.window.data2 = 1920;
    input.FeedSdlEvent(resize);
    input.FeedSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    input.FeedSdlEvent(quit);
    // Feeding the quit event only queues it; the world learns of it when the frame runs.
    EXPECT_FALSE(world.QuitRequested());
    Frame();
    // Window y 0 maps to 1920, the new height, so a resize counts for a press fed after it in the
    // same frame.
    EXPECT_EQ(input.pointer().position, Vec2(0, 1920));
    EXPECT_TRUE(world.QuitRequested());
}
