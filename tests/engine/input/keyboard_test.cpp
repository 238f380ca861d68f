#include <gtest/gtest.h>

#include "input_fixture.h"

using KeyboardTest = input_test::InputFixture;

TEST_F(KeyboardTest, DownHeldUpByNameIgnoringCase) {
    input.PushKey("Escape", true);
    Frame();
    EXPECT_TRUE(input.GetKeyDown("escape"));
    EXPECT_TRUE(input.GetKey("ESCAPE"));
    input.PushKey("escape", true);  // auto-repeat
    Frame();
    EXPECT_FALSE(input.GetKeyDown("escape"));
    EXPECT_TRUE(input.GetKey("escape"));
    input.PushKey("escape", false);
    Frame();
    EXPECT_TRUE(input.GetKeyUp("escape"));
    EXPECT_FALSE(input.GetKey("escape"));
    Frame();
    EXPECT_FALSE(input.GetKeyUp("escape"));
}

// A tap of a key within one frame is a press in this frame and a release in the next; the key
// behind it in the queue waits with it, so order is kept.
TEST_F(KeyboardTest, PressAndReleaseInOneFrameSpanTwoFrames) {
    input.PushKey("space", true);
    input.PushKey("space", false);
    input.PushKey("a", true);
    Frame();
    EXPECT_TRUE(input.GetKeyDown("space"));
    EXPECT_FALSE(input.GetKey("a"));
    Frame();
    EXPECT_TRUE(input.GetKeyUp("space"));
    EXPECT_TRUE(input.GetKeyDown("a"));
}

TEST_F(KeyboardTest, LosingTheKeyboardReleasesItsKeys) {
    input.PushKey("left", true);
    Frame();
    input.PushDeviceLost("keyboard");
    input.PushKey("right", true);
    Frame();
    EXPECT_TRUE(input.GetKeyUp("left"));
    EXPECT_FALSE(input.GetKey("right"));
    input.PushDeviceRegained("keyboard");
    input.PushKey("right", true);
    Frame();
    EXPECT_TRUE(input.GetKeyDown("right"));
}
