// Cancelling, owners, refused targets and the transform and path tweens.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/tween/tween_system.h"
#include "support/vec_near.h"

namespace {

using engine::Tween;
using engine::TweenSystem;
using engine::Vec3;

// A quarter of a second is exact in binary, so four ticks sum to exactly 1 and the tests can name
// the frame in which a tween ends.
constexpr float kTick = 0.25f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Has no behaviour of its own. It serves as an owner that can be destroyed apart from its object.
class Blinker : public engine::Component {
    ENGINE_OBJECT(Blinker, engine::Component)
};

using vec_test::ExpectNear;

class TweenControl : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(kTick);
    }
    engine::World world;
    // Declared after world because its initialiser uses it, and members are initialised in the
    // order of their declaration.
    TweenSystem& tweens = world.AddSubsystem<TweenSystem>(world);
};

}  // namespace

ENGINE_DEFINE_TYPE(Blinker, "TweenTestBlinker") {}

namespace {

TEST_F(TweenControl, CancelByIdStopsAtOnceWithoutCompletion) {
    float value = 0;
    int completions = 0;
    engine::TweenId id =
        tweens.Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).OnComplete([&] { ++completions; }).Id();
    // Two ticks are half of the one-second tween, so the linear value stands at 0.5 when it is
    // cancelled.
    Frames(2);
    EXPECT_TRUE(tweens.Cancel(id));
    EXPECT_FALSE(tweens.IsRunning(id));
    EXPECT_EQ(tweens.Find(id), nullptr);
    // Two more seconds, well past the planned end, in which a tween still alive would have written
    // 1 and completed.
    Frames(8);
    EXPECT_FLOAT_EQ(value, 0.5f);  // left where it stopped
    EXPECT_EQ(completions, 0);
    // Cancelling twice, or with an id that belongs to no tween, is harmless and answers false.
    EXPECT_FALSE(tweens.Cancel(id));
    EXPECT_FALSE(tweens.Cancel(987654));
}

TEST_F(TweenControl, CallbacksMayCancelOtherTweensAndThemselves) {
    int laterSteps = 0, selfSteps = 0, completions = 0;
    // Declared before the tweens because the callbacks capture these ids by reference. They are
    // filled in once each tween exists, before any frame runs.
    engine::TweenId later = 0, self = 0;
    tweens.DelayedCall(0.5f, [&] { tweens.Cancel(later); });
    later =
        tweens.Value(0.0f, 1.0f, 2.0f, [&](float) { ++laterSteps; }).OnComplete([&] { ++completions; }).Id();
    // The duration is exactly one tick, so the step that cancels the tween is also its last. The
    // completion callback must not run even then.
    self = tweens
               .Value(0.0f, 1.0f, 0.25f,
                      [&](float) {
                          ++selfSteps;
                          tweens.Cancel(self);
                      })
               .OnComplete([&] { ++completions; })
               .Id();
    Frames(10);
    // The tween steps once at 0.25 s. At 0.5 s the delayed call runs first and cancels it, so its
    // second step never comes.
    EXPECT_EQ(laterSteps, 1);  // made after the delayed call, so cancelled before its step in that frame
    EXPECT_EQ(selfSteps, 1);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(TweenControl, DestroyingTheOwnerCancelsItsTweens) {
    engine::GameObject* mover = world.CreateObject("Mover");
    engine::GameObject* holder = world.CreateObject("Holder");
    Blinker* blinker = holder->AddComponent<Blinker>();
    int completions = 0;
    engine::TweenId moveId =
        tweens.MoveLocal(mover->transform(), {10, 0, 0}, 1.0f).OnComplete([&] { ++completions; }).Id();
    // Has no transform to belong to, so its owner has to be named with BindTo. The move above gets
    // its owner from the transform it moves.
    float value = 0;
    engine::TweenId boundId = tweens.Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; })
                                  .BindTo(blinker)
                                  .OnComplete([&] { ++completions; })
                                  .Id();
    engine::TweenId freeId = tweens.DelayedCall(0.75f, [&] { ++completions; }).Id();
    Frames(1);
    world.Destroy(mover);
    world.Destroy(blinker);  // the component alone; its object lives on
    // Destroy only marks its target, so the tweens still run and take one more step in the next
    // frame.
    EXPECT_TRUE(tweens.IsRunning(moveId));
    Frames(1);  // destruction happens at the end of this frame
    EXPECT_FALSE(tweens.IsRunning(moveId));
    EXPECT_FALSE(tweens.IsRunning(boundId));
    EXPECT_TRUE(tweens.IsRunning(freeId));
    // The free call is due at 0.75 s, in the first of these frames and so after both owners are
    // gone. Six frames also pass the one-second end of the cancelled tweens.
    Frames(6);
    EXPECT_EQ(completions, 1);  // only the unbound delayed call
    // Two steps were taken: one before Destroy was called and one in the frame at whose end the
    // component went away.
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenControl, CancelAllOwnedByOneObject) {
    engine::GameObject* a = world.CreateObject("A");
    engine::GameObject* b = world.CreateObject("B");
    tweens.MoveLocal(a->transform(), {1, 0, 0}, 1.0f);
    tweens.Scale(a->transform(), 2.0f, 1.0f);
    engine::TweenId other = tweens.MoveLocal(b->transform(), {1, 0, 0}, 1.0f).Id();
    // Answers how many tweens were cancelled: the move and the scale of A, but not the move of B.
    EXPECT_EQ(tweens.CancelAllOwnedBy(*a), 2u);
    EXPECT_TRUE(tweens.IsRunning(other));
    EXPECT_EQ(tweens.Count(), 1u);
}

TEST_F(TweenControl, TransformTweensReachTheirTargets) {
    engine::GameObject* parent = world.CreateObject("Parent");
    parent->transform().SetLocalPosition({0, 5, 0});
    parent->transform().SetLocalScale(Vec3(2));
    engine::GameObject* go = world.CreateObject("Child", &parent->transform());
    engine::Transform& t = go->transform();
    // The child starts at world (0, 5, 0), its parent's place. Half-way to (4, 1, 0) is (2, 3, 0).
    // A target taken as local would end elsewhere, because the parent is moved and scaled by 2.
    tweens.Move(t, {4, 1, 0}, 1.0f);  // world target under a scaled parent
    // Ends after two ticks. OutBack overshoots on the way, but the final scale must be exactly the
    // target.
    tweens.Scale(t, {1, 3, 1}, 0.5f).SetEase(engine::Ease::OutBack);
    engine::Quat target = engine::EulerDegrees(0, 90, 0);
    tweens.RotateLocal(t, target, 1.0f);
    Frames(2);
    ExpectNear(t.position(), {2, 3, 0});  // half-way in world space
    Frames(2);
    ExpectNear(t.position(), {4, 1, 0});
    ExpectNear(t.localScale(), {1, 3, 1});
    // A quaternion and its negative are the same rotation, so the size of the dot product is
    // compared and its sign ignored.
    EXPECT_NEAR(std::fabs(glm::dot(t.localRotation(), target)), 1.0f, 1e-5f);
}

TEST_F(TweenControl, ColoursBlendAllFourChannelsTogether) {
    engine::Color colour = engine::Color::Clear();
    std::vector<engine::Color> fromValue;
    // Takes its start from the getter and writes through the setter, whereas Value below is given
    // both ends and only reports.
    tweens.To([&] { return colour; }, [&](engine::Color c) { colour = c; }, engine::Color(1, 0.5f, 0, 1),
              1.0f);
    tweens.Value(engine::Color::White(), engine::Color::Black(), 1.0f,
                 [&](engine::Color c) { fromValue.push_back(c); });
    Frames(2);
    EXPECT_EQ(colour, engine::Color(0.5f, 0.25f, 0, 0.5f));
    ASSERT_EQ(fromValue.size(), 2u);
    // The second step, at half time: white to black gives mid grey, and alpha stays 1 because both
    // ends have it.
    EXPECT_EQ(fromValue[1], engine::Color(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(TweenControl, EulerRotationsTakeTheShortWayRound) {
    engine::Transform& t = world.CreateObject("Spinner")->transform();
    t.SetEulerAngles({0, 350, 0});
    tweens.Rotate(t, Vec3{0, 10, 0}, 1.0f);
    Frames(2);
    // Half-way between 350 and 10 degrees is 0, not 180.
    EXPECT_NEAR(std::fabs(glm::dot(t.rotation(), engine::IdentityRotation())), 1.0f, 1e-5f);
}

struct RefusedCase {
    const char* name;
    // Starts one tween with a bad argument. It returns a reference even when refused, so that
    // calls chained onto it still have a tween to work on.
    std::function<Tween&(TweenSystem&, engine::Transform&)> start;
};

TEST_F(TweenControl, TargetsThatAreNotFiniteAreRefusedWithAWarning) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    const RefusedCase cases[] = {
        {"move",
         [](TweenSystem& s, engine::Transform& t) -> Tween& {
             return s.Move(t, {kNaN, 0, 0}, 1);
         }},
        {"local move",
         [](TweenSystem& s, engine::Transform& t) -> Tween& {
             return s.MoveLocal(t, {0, inf, 0}, 1);
         }},
        {"euler rotation",
         [](TweenSystem& s, engine::Transform& t) -> Tween& {
             return s.Rotate(t, Vec3{0, kNaN, 0}, 1);
         }},
        {"scale", [](TweenSystem& s, engine::Transform& t) -> Tween& { return s.Scale(t, inf, 1); }},
        {"path point",
         [](TweenSystem& s, engine::Transform& t) -> Tween& {
             return s.MovePath(t, {{1, 0, 0}, {kNaN, 0, 0}}, 1);
         }},
        {"path speed",
         [](TweenSystem& s, engine::Transform& t) -> Tween& {
             // The third argument of MovePath is a speed. Zero would make the duration, length
             // over speed, infinite, so it is refused like a target that is not finite.
             return s.MovePath(t, {{1, 0, 0}}, 0);
         }},
        {"value",
         [](TweenSystem& s, engine::Transform& t) -> Tween& {
             // The callback writes the transform, so the position check below also shows that it
             // was never given a bad value.
             return s.Value(0.0f, kNaN, 1, [&t](float v) { t.SetLocalPosition({v, 0, 0}); });
         }},
        {"colour",
         [](TweenSystem& s, engine::Transform&) -> Tween& {
             return s.Value(engine::Color::White(), engine::Color(inf, 0, 0, 1), 1, [](engine::Color) {});
         }},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Transform& t = world.CreateObject("Target")->transform();
        t.SetLocalPosition({1, 2, 3});
        std::vector<std::string> warnings;
        engine::log::ScopedSink sink([&](engine::log::Severity s, std::string_view m) {
            if (s == engine::log::Severity::Warning) warnings.emplace_back(m);
        });
        int completions = 0;
        // The delay of 5 s is far longer than the single tick run below. A refused tween must
        // complete without waiting for it, or code waiting on it would hang.
        c.start(tweens, t).SetDelay(5).OnComplete([&] { ++completions; });
        Frames(1);
        // Position, scale and rotation are all checked for every case, so a refused tween may not
        // have touched any of them.
        ExpectNear(t.localPosition(), {1, 2, 3});
        ExpectNear(t.localScale(), {1, 1, 1});
        EXPECT_NEAR(std::fabs(glm::dot(t.localRotation(), engine::IdentityRotation())), 1.0f, 1e-6f);
        EXPECT_EQ(completions, 1) << "a refused tween still completes, so that waiting code goes on";
        ASSERT_FALSE(warnings.empty());
        EXPECT_NE(warnings.front().find("refused"), std::string::npos) << warnings.front();
    }
}

TEST_F(TweenControl, AStartValueThatIsNotFiniteIsRefusedWhenTheFirstPassBegins) {
    std::vector<float> written;
    int completions = 0;
    engine::log::ScopedSink quiet([](engine::log::Severity, std::string_view) {});
    // The getter is not read when the tween is made but when its first pass begins, after the
    // delay. The bad start value therefore cannot show before then.
    tweens.To([] { return kNaN; }, [&](float v) { written.push_back(v); }, 1.0f, 1.0f)
        .SetDelay(0.5f)
        .OnComplete([&] { ++completions; });
    // At 0.25 s the delay is still running. At 0.5 s the pass begins, the start value is refused
    // and the tween completes without a single write.
    Frames(1);
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(written.empty());
}

TEST_F(TweenControl, PathTweenRunsThroughThePointsAtItsSpeed) {
    engine::Transform& t = world.CreateObject("Runner")->transform();
    t.SetPosition({0, 0, 0});
    int completions = 0;
    // From the object's place through two more points on a line: 4 units at 2 units/s.
    Tween& tween = tweens.MovePath(t, {{2, 0, 0}, {4, 0, 0}}, 2.0f).OnComplete([&] { ++completions; });
    // The duration is derived, not given: length over speed, measured from the object's place at
    // the time of the call.
    EXPECT_NEAR(tween.duration(), 2.0f, 1e-3f);
    Frames(4);
    ExpectNear(t.position(), {2, 0, 0}, 2e-3f);
    Frames(4);
    ExpectNear(t.position(), {4, 0, 0});
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenControl, PathTweenLoopsAndFacesItsWay) {
    struct Case {
        const char* name;
        engine::PathOrientation orientation;
        engine::LoopType loop;
        // Time at which the pose is checked. It has to be a multiple of kTick, as the division
        // below is cut to whole frames.
        float seconds;
        Vec3 expectedPosition;
        Vec3 axis;  // the object axis that must point along the travel
        Vec3 travel;
    };
    const Case cases[] = {
        {"forward, out",
         engine::PathOrientation::Forward,
         engine::LoopType::BackAndForth,
         0.5f,
         {0, 0, 1},
         engine::kForward,
         {0, 0, 1}},
        {"forward, coming back",
         engine::PathOrientation::Forward,
         engine::LoopType::BackAndForth,
         1.5f,
         {0, 0, 1},
         engine::kForward,
         {0, 0, -1}},
        {"in plane, out",
         engine::PathOrientation::InPlane,
         engine::LoopType::BackAndForth,
         0.5f,
         {0, 0, 1},
         engine::kRight,
         {0, 0, 1}},
        {"restart jumps back to the start",
         engine::PathOrientation::Forward,
         engine::LoopType::Restart,
         1.25f,
         {0, 0, 0.5f},
         engine::kForward,
         {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Transform& t = world.CreateObject("Runner")->transform();
        // Along +z for the 3D cases; the in-plane case runs along +y instead.
        bool inPlane = c.orientation == engine::PathOrientation::InPlane;
        Vec3 end = inPlane ? Vec3{0, 2, 0} : Vec3{0, 0, 2};
        // Each pass is 2 units at 2 units/s, so one second. The count of 0 does not stop the tween
        // after its first pass: at 1.5 s BackAndForth is half-way home, and at 1.25 s Restart is
        // 0.5 units into its second run.
        tweens.MovePath(t, {Vec3(0), end}, 2.0f, c.orientation).SetLoops(c.loop, 0);
        Frames(static_cast<int>(c.seconds / kTick));
        // The table states distances along z for every case. The in-plane case reads the same
        // numbers along y.
        Vec3 expected = inPlane ? Vec3{0, c.expectedPosition.z, 0} : c.expectedPosition;
        Vec3 travel = inPlane ? Vec3{0, c.travel.z, 0} : c.travel;
        ExpectNear(t.position(), expected, 2e-3f);
        // Turns the object's own axis into world space. On the way back the travel is negative, so
        // the object must have turned round rather than moved backwards.
        ExpectNear(t.rotation() * c.axis, travel, 1e-3f);
        // These tweens repeat, so each is cancelled before the next case to keep it from running
        // on beside it.
        tweens.CancelAllOwnedBy(t.gameObject());
    }
}

TEST_F(TweenControl, TweensMadeInACallbackStartCountingFromThatFrame) {
    std::vector<double> steps;
    tweens.DelayedCall(0.5f, [&] { tweens.Value(0.0f, 1.0f, 0.5f, [&](float v) { steps.push_back(v); }); });
    Frames(5);
    // The new tween is not credited with the 0.5 s that passed before it was made, which would
    // finish it in a single step. It takes its own two ticks, 0.5 and then 1. Exact comparison
    // works because these values are exact in binary.
    EXPECT_EQ(steps, (std::vector<double>{0.5, 1}));
}

}  // namespace
