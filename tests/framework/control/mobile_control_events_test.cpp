/*
 * Feeds finger contacts into the engine's Input and checks which touch events MobileControlEvents
 * raises, for which finger and in which frame. The fixture's listeners log each event as kind,
 * finger id and frame number, so a whole sequence can be compared at once. A pushed contact shows
 * up in the next frame that is run, which makes the order of Push and Frames calls the timeline of
 * a test. Other tests cover the swipe speed limit, cancelled contacts, an overridden raiser,
 * multi-touch and contacts read from a script.
 */
#include "framework/control/mobile_control_events.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"

using namespace Quorvix::Framework;
using engine::ContactAction;
using engine::ContactSource;
using engine::Vec2;

namespace {

// Counts swipes in its own raiser and does not pass them on.
class SwipeInterceptor : public MobileControlEvents {
    ENGINE_OBJECT(SwipeInterceptor, MobileControlEvents)
    int intercepted = 0;

protected:
    void OnSwipe(const engine::Touch&, Vec2) override { ++intercepted; }
};

}  // namespace

ENGINE_DEFINE_TYPE(SwipeInterceptor, "TestSwipeInterceptor") {}

namespace {

// 1/64 s frames add up exactly, so durations and velocities at a threshold are exact too.
constexpr float kFrame = 1.0f / 64.0f;

class MobileControlEventsTest : public ::testing::Test {
protected:
    MobileControlEventsTest() : input(world.AddSubsystem<engine::Input>(world, 540, 960)) {}

    template <class T = MobileControlEvents>
    T* Make() {
        // The listeners are added before any frame runs, so the very first contact is logged.
        auto* events = world.CreateObject("Touch")->AddComponent<T>();
        Record(*events);
        return events;
    }
    void Record(MobileControlEvents& events) {
        // The frame number is read when the event is raised. The finger id is the touch's own, not
        // the number given to Push: finger 7 is logged as "down:0".
        auto frame = [this] { return "@" + std::to_string(world.time().frameCount); };
        auto finger = [](const engine::Touch& t) { return ":" + std::to_string(t.fingerId); };
        // The copy capture matters: frame and finger are locals of this method and are gone when
        // an event is raised, so capturing them by reference would dangle.
        events.onTouchDown.Add(
            [=, this](const engine::Touch& t) { log.push_back("down" + finger(t) + frame()); });
        events.onTouch.Add(
            [=, this](const engine::Touch& t) { log.push_back("touch" + finger(t) + frame()); });
        events.onTouchUp.Add(
            [=, this](const engine::Touch& t) { log.push_back("up" + finger(t) + frame()); });
        events.onTap.Add([=, this](const engine::Touch& t) { log.push_back("tap" + finger(t) + frame()); });
        events.onSwipe.Add([=, this](const engine::Touch& t, Vec2 v) {
            log.push_back("swipe" + finger(t) + frame());
            lastVelocity = v;
        });
    }
    // A contact pushed without a position keeps its last one: the swipe tests release with no
    // position and still get the speed of the earlier move.
    void Push(ContactAction action, int64_t finger, std::optional<Vec2> at = {}) {
        input.PushContact(action, ContactSource::Finger(finger), at);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(kFrame);
    }

    // Must stay above input, whose initialiser adds a subsystem to this world. Members are built
    // in declaration order, so swapping them would use a world that doesn't exist yet.
    engine::World world;
    engine::Input& input;
    std::vector<std::string> log;
    Vec2 lastVelocity{0, 0};
};

TEST_F(MobileControlEventsTest, AHeldFingerRaisesDownThenTouchEveryFrameThenUpAndTap) {
    Make();
    Push(ContactAction::Down, 7, Vec2(100, 100));
    Frames(3);
    Push(ContactAction::Up, 7);
    Frames(2);
    // The press lands in frame 1 and the release in frame 4. The two frames between them raise
    // touch, while the release frame raises up and then tap, with no further touch.
    EXPECT_EQ(log, (std::vector<std::string>{"down:0@1", "touch:0@2", "touch:0@3", "up:0@4", "tap:0@4"}));
}

TEST_F(MobileControlEventsTest, FingersAreHandledEachOnTheirOwn) {
    Make();
    Push(ContactAction::Down, 11, Vec2(100, 100));
    Push(ContactAction::Down, 12, Vec2(400, 100));
    Frames(1);
    // Finger 12 swipes away while finger 11 stays put, and finger 11 lifts later as a tap.
    Push(ContactAction::Move, 12, Vec2(400, 300));
    Frames(1);
    Push(ContactAction::Up, 12);
    Frames(1);
    Push(ContactAction::Up, 11);
    Frames(1);
    // Ids 0 and 1 follow the order of the presses. Finger 12 covers 200 pixels in two frames, 1/32
    // s, which is 6400 pixels per second and far above the minimum for a swipe.
    EXPECT_EQ(log, (std::vector<std::string>{"down:0@1", "down:1@1", "touch:0@2", "touch:1@2", "touch:0@3",
                                             "up:1@3", "swipe:1@3", "up:0@4", "tap:0@4"}));
}

struct SwipeCase {
    float distance;  // pixels, upwards
    int frames;      // from the press to the release
    bool swipe;
};

class SwipeThreshold : public MobileControlEventsTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeThreshold, AFinishedNonTapIsASwipeFromTheMinimumVelocityOn) {
    const SwipeCase c = GetParam();
    Make();
    Push(ContactAction::Down, 3, Vec2(200, 200));
    Frames(1);
    Push(ContactAction::Move, 3, Vec2(200, 200 + c.distance));
    // The press took one frame and the release below takes one more, so running frames - 1 here
    // makes the contact last exactly frames frames. With 25 pixels and 8 frames that is 25 / 0.125
    // s, or 200 pixels per second.
    Frames(c.frames - 1);
    Push(ContactAction::Up, 3);
    Frames(1);
    // This has to be fatal, because the index computed below would wrap around on a log that is
    // too short.
    ASSERT_GE(log.size(), 2u);
    // A swipe is logged after its up, so up stands second from the end in a swipe case and last
    // otherwise.
    EXPECT_EQ(log[log.size() - (c.swipe ? 2 : 1)].substr(0, 2), "up");
    EXPECT_EQ(log.back().substr(0, 5) == "swipe", c.swipe);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& s) { return s.starts_with("tap"); }), 0);
    if (c.swipe) {
        const float seconds = static_cast<float>(c.frames) * kFrame;
        EXPECT_FLOAT_EQ(lastVelocity.y, c.distance / seconds);
        EXPECT_FLOAT_EQ(lastVelocity.x, 0);
    }
}

// Half a second is 32 frames; the default minimum is 100 pixels per second.
INSTANTIATE_TEST_SUITE_P(Velocities, SwipeThreshold,
                         ::testing::Values(SwipeCase{60, 32, true},   // 120 px/s
                                           SwipeCase{40, 32, false},  // 80 px/s
                                           SwipeCase{50, 32, true},   // exactly 100 px/s
                                           SwipeCase{49, 32, false},  // just below
                                           SwipeCase{25, 8, true}));  // short and fast, too far for a tap

TEST_F(MobileControlEventsTest, ACancelledContactRaisesNothingAtItsEnd) {
    Make();
    Push(ContactAction::Down, 1, Vec2(10, 10));
    Frames(1);
    // The cancel lies 290 pixels from the press, so if it were treated as a release it would be
    // fast enough for a swipe. Neither up, tap nor swipe may follow.
    Push(ContactAction::Cancel, 1, Vec2(300, 10));
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"down:0@1"}));
}

TEST_F(MobileControlEventsTest, ClearRemovesEveryListenerAndNewOnesWork) {
    auto* events = Make();
    events->Clear();
    Push(ContactAction::Down, 1, Vec2(10, 10));
    Frames(1);
    Push(ContactAction::Up, 1);
    Frames(1);
    EXPECT_TRUE(log.empty());
    Record(*events);
    Push(ContactAction::Down, 1, Vec2(10, 10));
    Frames(1);
    // Frames 1 and 2 passed with no listener, so the first entry after recording again carries
    // frame 3.
    EXPECT_EQ(log, (std::vector<std::string>{"down:0@3"}));
}

TEST_F(MobileControlEventsTest, ASubclassInterceptsAnEventByOverridingItsRaiser) {
    auto* events = Make<SwipeInterceptor>();
    Push(ContactAction::Down, 1, Vec2(10, 10));
    Frames(1);
    Push(ContactAction::Move, 1, Vec2(10, 400));
    Frames(1);
    Push(ContactAction::Up, 1);
    Frames(1);
    EXPECT_EQ(events->intercepted, 1);
    // The swipe listener was attached by Make as well, so up being the last entry shows that the
    // override kept the swipe from it.
    EXPECT_EQ(log.back(), "up:0@3");
}

TEST_F(MobileControlEventsTest, HoldsMultiTouchOnWhileItExists) {
    // Starting from off means that the true below can come only from the components, and the false
    // at the end shows that the last one to go lets it drop.
    input.SetMultiTouchEnabled(false);
    auto* first = Make();
    auto* second = Make();
    EXPECT_TRUE(input.multiTouchEnabled());
    world.Destroy(&first->gameObject());
    Frames(1);
    EXPECT_TRUE(input.multiTouchEnabled()) << "the other component still needs every finger";
    world.Destroy(&second->gameObject());
    Frames(1);
    EXPECT_FALSE(input.multiTouchEnabled());
}

// What a headless run's --input script feeds: several fingers, each classified on its own. The
// primary pointer (finger 0) is a contact like the others.
TEST_F(MobileControlEventsTest, AScriptFeedsEveryFingerOnItsOwn) {
    Make();
    std::string error;
    auto script = engine::InputScript::Parse(engine::Json::parse(R"({"events": [
        {"frame": 1, "type": "down", "x": 100, "y": 100},
        {"frame": 1, "type": "down", "finger": 3, "x": 400, "y": 100},
        {"frame": 2, "type": "move", "finger": 3, "x": 400, "y": 300},
        {"frame": 2, "type": "down", "finger": 5, "x": 250, "y": 700},
        {"frame": 3, "type": "up", "finger": 3},
        {"frame": 3, "type": "cancel", "finger": 5},
        {"frame": 4, "type": "up"}
    ]})"),
                                             error);
    // Stops the test with the parser's message, as the script is dereferenced next.
    ASSERT_TRUE(script) << error;
    // Frame numbers in the script match the world's: the presses given for frame 1 are logged at
    // @1. Finger 5 goes down in frame 2 and is cancelled in frame 3, so "down:2@2" is all it
    // leaves.
    input.SetScript(*script);
    Frames(5);
    // Finger 3 swipes, finger 5 is cancelled (nothing at its end), the primary finger taps.
    EXPECT_EQ(log, (std::vector<std::string>{"down:0@1", "down:1@1", "touch:0@2", "touch:1@2", "down:2@2",
                                             "touch:0@3", "up:1@3", "swipe:1@3", "up:0@4", "tap:0@4"}));
}

TEST(MobileControlEventsVelocity, IsTheAverageSinceTheContactBegan) {
    engine::Touch t;
    t.startPosition = Vec2(10, 20);
    t.position = Vec2(70, -20);
    t.startTime = 1.0;
    t.time = 1.5;
    // The contact moved by (60, -40) in half a second, so the velocity is (120, -80). It keeps its
    // direction and is not a bare speed.
    EXPECT_EQ(MobileControlEvents::GetTouchVelocity(t), Vec2(120, -80));
    // No time and no distance is not a number, which fails the swipe test.
    t.position = t.startPosition;
    t.time = t.startTime;
    EXPECT_TRUE(std::isnan(MobileControlEvents::GetTouchVelocity(t).x));
}

}  // namespace
