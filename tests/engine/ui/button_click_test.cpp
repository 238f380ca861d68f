// Button click rules and the UI's claim on presses.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_input.h"
#include "ui_test_world.h"

namespace {

using engine::PointerSample;
using engine::Vec2;

// The flags stand, in order, for a press that begins in this frame, a pointer that is down, and a
// release in this frame. They are filled by position and share one type, so reordering the fields
// would still compile and change what these helpers mean.
PointerSample Down(Vec2 p) {
    return {true, true, false, p};
}
PointerSample Held(Vec2 p) {
    return {false, true, false, p};
}
PointerSample Up(Vec2 p) {
    return {false, false, true, p};
}
// The position still matters without a flag set, since it is where the pointer hovers.
PointerSample Idle(Vec2 p) {
    return {false, false, false, p};
}

// A 200 x 100 button centred at (540, 960) on a 1080 x 1920 screen.
struct ButtonFixture : ::testing::Test {
    // ui_input is built from ui.world, so ui must stay declared before it.
    ButtonFixture() : ui_input(ui.world) {
        // The rectangle spans x 440 to 640 and y 910 to 1010, which the sample points below rely
        // on.
        auto* r = ui.Element("Button", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
        r->gameObject().AddComponent<engine::Image>();
        button = r->gameObject().AddComponent<engine::Button>();
        button->onClick.Add([this] { ++clicks; });
    }
    // Feeds the samples straight to the UI, one Process call per simulated frame, without running
    // a world frame.
    void Play(std::initializer_list<PointerSample> frames) {
        for (const PointerSample& p : frames) ui_input.Process(p);
    }
    UiWorld ui;
    engine::UiInput ui_input;
    engine::Button* button = nullptr;
    int clicks = 0;
    // inside2 is within the button but right of x = 590, where the 100 x 100 button of the topmost
    // test ends, so it can reach the lower button there.
    const Vec2 inside{540, 960}, inside2{620, 1000}, outside{100, 100};
};

TEST_F(ButtonFixture, ClickRules) {
    struct Case {
        const char* name;
        bool interactable;
        std::vector<PointerSample> frames;
        int clicks;
    };
    // Where the press starts and where it ends decide the click; the path between them does not. A
    // press and release may also arrive in a single sample, which has the first and third flags
    // set together.
    const Case cases[] = {
        {"press and release inside", true, {Down(inside), Held(inside2), Up(inside2)}, 1},
        {"press and release in one frame", true, {{true, false, true, inside}}, 1},
        {"press outside, release inside", true, {Down(outside), Held(inside), Up(inside)}, 0},
        {"press inside, release outside", true, {Down(inside), Held(outside), Up(outside)}, 0},
        {"press inside, out and back in", true, {Down(inside), Held(outside), Held(inside), Up(inside)}, 1},
        {"not interactable", false, {Down(inside), Up(inside)}, 0},
        {"hovering only", true, {Idle(inside), Idle(inside2)}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        button->SetInteractable(c.interactable);
        for (const PointerSample& p : c.frames) ui_input.Process(p);
        // A sample without flags closes the case. Capture lasts through the release frame, so
        // without it the next case would follow directly on that state.
        ui_input.Process(Idle(outside));
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(ButtonFixture, BecomingNonInteractableDuringThePressCancelsTheClick) {
    Play({Down(inside)});
    // The release below is inside the button and would otherwise count as a click, so the state at
    // release matters as well as the state at the press.
    button->SetInteractable(false);
    Play({Up(inside)});
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonFixture, AHiddenButtonNeitherTakesPressesNorClicks) {
    button->gameObject().SetActive(false);
    Play({Down(inside), Up(inside)});
    EXPECT_EQ(clicks, 0);
    // The press stays unclaimed, which leaves it to the game.
    EXPECT_FALSE(ui_input.PointerCaptured());
}

TEST_F(ButtonFixture, TheTopmostButtonTakesThePress) {
    // Added later under the same parent, so it lies above the first button. It covers x 490 to
    // 590, including the centre.
    auto* r = ui.Element("Over", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* over = r->gameObject().AddComponent<engine::Button>();
    int overClicks = 0;
    over->onClick.Add([&] { ++overClicks; });
    Play({Down(inside), Up(inside)});
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(clicks, 0);
    // Where only the lower one is, it gets the press.
    Play({Down(inside2), Up(inside2)});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, AGraphicDrawnOverTheButtonHidesItUnlessItIsTheButtonsOwn) {
    // Anchors from 0 to 1 with no extra size stretch the label over the whole button, so the press
    // lands on the label's image first.
    auto* label = ui.Element("Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, &button->gameObject());
    label->gameObject().AddComponent<engine::Image>();
    Play({Down(inside), Up(inside)});
    EXPECT_EQ(clicks, 1);  // the label is part of the button
    // The popup is not a child of the button and covers it completely, from 340 to 740 across and
    // 760 to 1160 up.
    auto* cover = ui.Element("Popup", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    auto* image = cover->gameObject().AddComponent<engine::Image>();
    Play({Down(inside), Up(inside)});
    EXPECT_EQ(clicks, 1);
    // The popup swallows the click, but it has no button of its own and so does not claim the
    // press.
    EXPECT_FALSE(ui_input.PointerCaptured());
    // An image that is no raycast target stays on top but lets the press through to the button.
    image->raycastTarget = false;
    Play({Idle(inside), Down(inside), Up(inside)});
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonFixture, CaptureLastsFromThePressToItsRelease) {
    Play({Down(inside)});
    EXPECT_TRUE(ui_input.PointerCaptured());
    Play({Held(outside)});
    EXPECT_TRUE(ui_input.PointerCaptured());
    Play({Up(outside)});
    // The release frame still counts as captured, so the game does not receive the release of a
    // press it was not shown.
    EXPECT_TRUE(ui_input.PointerCaptured());
    Play({Idle(outside)});
    EXPECT_FALSE(ui_input.PointerCaptured());
    // A press that starts beside the button is not captured, whatever came before it.
    Play({Down(outside)});
    EXPECT_FALSE(ui_input.PointerCaptured());
}

TEST_F(ButtonFixture, AClickRaisesTheSceneWiredEventToo) {
    auto* target = ui.world.CreateObject("Target");
    // The listener is bound by method name with its argument fixed here, so the click itself
    // passes nothing on; the target's active flag shows that the call arrived.
    button->onClickEvent.AddListener(target, "SetActive", false);
    Play({Down(inside), Up(inside)});
    EXPECT_FALSE(target->activeSelf());
}

TEST_F(ButtonFixture, PressedAndDisabledLooksTintTheGraphic) {
    auto* image = button->gameObject().GetComponent<engine::Image>();
    Play({Down(inside)});
    EXPECT_EQ(image->tint(), button->pressedColor);
    Play({Up(inside)});
    EXPECT_EQ(image->tint(), button->normalColor);
    // The tint is read right after this call, so the new look must apply at once without waiting
    // for another sample.
    button->SetInteractable(false);
    EXPECT_EQ(image->tint(), button->disabledColor);
}

TEST(UiAndInput, APressOnAnInteractableButtonIsNotAGamePress) {
    UiWorld ui;
    auto& input = ui.world.AddSubsystem<engine::Input>(ui.world, 1080, 1920);
    // UiInput takes its samples from Input here, so the test pushes contacts and runs frames
    // instead of calling Process.
    ui.world.AddSubsystem<engine::UiInput>(ui.world).UseInput(input);
    auto* r = ui.Element("Button", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    auto* button = r->gameObject().AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });

    struct Case {
        const char* name;
        Vec2 where;
        bool interactable;
        // Expected for the press and for its release alike: the game sees both or neither.
        bool gameSeesPress;
        int clicks;
    };
    const Case cases[] = {
        {"on the button", {540, 960}, true, false, 1},
        {"beside the button", {100, 100}, true, true, 0},
        {"on a non-interactable button", {540, 960}, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        button->SetInteractable(c.interactable);
        input.PushContact(engine::ContactAction::Down, engine::ContactSource::Mouse(), c.where);
        ui.world.RunFrame(1 / 60.f);
        // pointer() is the game's view, without presses claimed by the UI, whereas rawPointer()
        // reports the contact in all three cases.
        EXPECT_EQ(input.pointer().wentDown, c.gameSeesPress);
        EXPECT_TRUE(input.rawPointer().wentDown);
        input.PushContact(engine::ContactAction::Up, engine::ContactSource::Mouse(), c.where);
        ui.world.RunFrame(1 / 60.f);
        EXPECT_EQ(input.pointer().released, c.gameSeesPress);
        // A frame without a contact ends the capture before the next case presses again.
        ui.world.RunFrame(1 / 60.f);
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST(SliderWidget, ValueClampsFillsAndFollowsADrag) {
    UiWorld ui;
    engine::UiInput uiInput(ui.world);
    auto* r = ui.Element("Slider", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40});
    auto* fill = ui.Element("Fill", {0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0}, &r->gameObject());
    auto* slider = r->gameObject().AddComponent<engine::Slider>();
    slider->fillRect = engine::Ref<engine::RectTransform>(fill);
    std::vector<float> changes;
    slider->onValueChanged.Add([&](float v) { changes.push_back(v); });
    // Changing the maximum raises no event here: the recorded changes below start with 15.
    slider->SetMaxValue(20);
    slider->SetValue(15);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.75f);
    // 15 of 20 is 0.75, and 0.75 of the 400 wide slider is 300. The fill follows SetValue
    // directly, with no frame or layout call between.
    EXPECT_NEAR(fill->size().x, 300, 1e-3f);
    // The value is clamped before the event is raised, so listeners get 20 and not 99.
    slider->SetValue(99);
    EXPECT_FLOAT_EQ(slider->GetValue(), 20);
    slider->SetValue(20);  // unchanged: no event
    EXPECT_EQ(changes, (std::vector<float>{15, 20}));
    // Dragging from the left edge (x = 340) to a quarter of the way (x = 440).
    uiInput.Process(Down({340, 960}));
    // The press alone moves the value to the pointer, before any dragging.
    EXPECT_FLOAT_EQ(slider->GetValue(), 0);
    uiInput.Process(Held({440, 960}));
    // (440 - 340) / 400 is a quarter, and a quarter of 20 is 5.
    EXPECT_NEAR(slider->GetValue(), 5, 1e-3f);
    EXPECT_TRUE(uiInput.PointerCaptured());
}

}  // namespace
