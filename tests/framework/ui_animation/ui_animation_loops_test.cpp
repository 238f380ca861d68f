// The loop rule every animation shares (loop count n: n passes; ping-pong: 2n passes; a count of
// 0 or less: never complete), checked on every animation class that takes a loop count.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui_animation/animation_fixture.h"
#include "framework/ui_animation/ui_color.h"
#include "framework/ui_animation/ui_local_move.h"
#include "framework/ui_animation/ui_local_rotate.h"
#include "framework/ui_animation/ui_move.h"
#include "framework/ui_animation/ui_move_bump.h"
#include "framework/ui_animation/ui_move_from_to.h"
#include "framework/ui_animation/ui_rotate.h"
#include "framework/ui_animation/ui_scale.h"

using namespace Quorvix::Framework;

namespace {

// A quarter second is an exact binary fraction, so run times built from it, such as 12 passes = 3
// s or half a pass = 0.125 s, carry no rounding error.
constexpr float kPass = 0.25f;  // seconds per pass (15 frames)

engine::RectTransform* Rect(engine::World& world, const std::string& name, const engine::Vec3& at) {
    auto* r = world.CreateObject(name)->AddComponent<engine::RectTransform>();
    r->transform().SetPosition(at);
    return r;
}

// An animation of class `T` on a fresh object with a rectangle, set up before its creation hook.
template <class T>
T* Animated(engine::World& world, const std::function<void(T&)>& configure) {
    auto* go = world.CreateObject("Animated");
    // Deactivating the object first holds the creation hook back while components and settings are
    // put in place; SetActive(true) below then lets the hook run with everything configured.
    // Configuring after activation would be too late for whatever the hook captures.
    go->SetActive(false);
    // The rectangle goes on before the animation because UI_LocalMove will not play without one on
    // its own object.
    go->AddComponent<engine::RectTransform>();
    auto* animation = go->AddComponent<T>();
    configure(*animation);
    go->SetActive(true);
    return animation;
}

using Maker = std::function<UIAnimation*(engine::World&, int loops, bool pingPong)>;

// One animation class under test: how its loop settings translate into passes, and how to build
// it. A new class joins the whole suite by adding an entry to Subjects().
struct Subject {
    // Becomes part of the generated test name, so it has to be unique and limited to letters,
    // digits and underscores.
    const char* name;
    // How the class reads the loop settings: whether it has a ping-pong setting, and whether its
    // tweens always go back and forth.
    enum class PingPong { Setting, Always, None } pingPong;
    // Tweens played one after the other, each with the loop count.
    int steps;
    // Makers of classes without a ping-pong setting ignore the third argument; Rows() passes them
    // false only.
    Maker make;
};

const std::vector<Subject>& Subjects() {
    // Rows keep pointers into this vector, so it must outlive every test and never change after it
    // is built. The makers are separate lambdas because the field for the length of a pass is
    // named duration, TweenDuration or tweenDuration depending on the class.
    static const std::vector<Subject> subjects = {
        {"UI_Color", Subject::PingPong::Setting, 1,
         [](engine::World& w, int n, bool pp) -> UIAnimation* {
             // UI_Color refuses to play without a graphic. The image sits on an object of its own,
             // which shows that the target need not share the animation's object.
             auto* image = w.CreateObject("Graphic")->AddComponent<engine::Image>();
             return Animated<UI_Color>(w, [&](UI_Color& a) {
                 a.graphic.Reset(image);
                 a.duration = kPass;
                 a.loopCount = n;
                 a.usePingPong = pp;
             });
         }},
        {"UI_LocalMove", Subject::PingPong::Setting, 1,
         [](engine::World& w, int n, bool pp) -> UIAnimation* {
             return Animated<UI_LocalMove>(w, [&](UI_LocalMove& a) {
                 a.TweenDuration = kPass;
                 a.loopCount = n;
                 a.usePingPong = pp;
             });
         }},
        {"UI_LocalRotate", Subject::PingPong::Setting, 1,
         [](engine::World& w, int n, bool pp) -> UIAnimation* {
             return Animated<UI_LocalRotate>(w, [&](UI_LocalRotate& a) {
                 a.TweenDuration = kPass;
                 a.loopCount = n;
                 a.usePingPong = pp;
             });
         }},
        {"UI_Move", Subject::PingPong::Always, 1,
         [](engine::World& w, int n, bool) -> UIAnimation* {
             // The tween goes out and back by itself, so a loop count of 1 already takes two
             // passes, 0.5 s.
             return Animated<UI_Move>(w, [&](UI_Move& a) {
                 a.tweenDuration = kPass;
                 a.loopCount = n;
             });
         }},
        {"UI_Rotate", Subject::PingPong::Setting, 1,
         [](engine::World& w, int n, bool pp) -> UIAnimation* {
             return Animated<UI_Rotate>(w, [&](UI_Rotate& a) {
                 a.tweenDuration = kPass;
                 a.loopCount = n;
                 a.usePingPong = pp;
             });
         }},
        {"UI_Scale", Subject::PingPong::Setting, 1,
         [](engine::World& w, int n, bool pp) -> UIAnimation* {
             return Animated<UI_Scale>(w, [&](UI_Scale& a) {
                 a.tweenDuration = kPass;
                 a.loopCount = n;
                 a.usePingPong = pp;
             });
         }},
        {"UI_MoveFromTo", Subject::PingPong::None, 1,
         [](engine::World& w, int n, bool) -> UIAnimation* {
             // Both ends are required before this animation will play.
             auto* from = Rect(w, "From", {-5, 0, 0});
             auto* to = Rect(w, "To", {5, 0, 0});
             return Animated<UI_MoveFromTo>(w, [&](UI_MoveFromTo& a) {
                 a.rectFrom.Reset(from);
                 a.rectTo.Reset(to);
                 a.tweenDuration = kPass;
                 a.loopCount = n;
             });
         }},
        {"UI_MoveBump", Subject::PingPong::None, 3,
         [](engine::World& w, int n, bool) -> UIAnimation* {
             auto* rect1 = Rect(w, "Rect1", {0, 0, 0});
             // The image belongs to rect1 because the last of the three steps changes its colour.
             rect1->gameObject().AddComponent<engine::Image>();
             auto* rect2 = Rect(w, "Rect2", {0, 0, 0});
             auto* destination = Rect(w, "Destination", {4, 0, 0});
             auto* origin = Rect(w, "Origin", {-2, 0, 0});
             return Animated<UI_MoveBump>(w, [&](UI_MoveBump& a) {
                 a.rect1.Reset(rect1);
                 a.rect2.Reset(rect2);
                 a.toDestination.Reset(destination);
                 a.rectFromOrigin.Reset(origin);
                 a.tweenDuration = kPass;
                 // The count applies to each of the three steps in turn: with 2, the chain takes 3
                 // * 2 = 6 passes, or 1.5 s.
                 a.loopCount = n;
             });
         }},
    };
    return subjects;
}

struct Row {
    // Not owned; points into the static vector of Subjects().
    const Subject* subject;
    int loopCount;
    bool pingPong;
    // Passes until the animation completes; 0: it never does.
    int passes;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Row. Without it a failure would print the row as raw bytes.
void PrintTo(const Row& r, std::ostream* os) {
    *os << r.subject->name << " loopCount " << r.loopCount << (r.pingPong ? " ping-pong" : "") << ": "
        << (r.passes ? std::to_string(r.passes) + " passes" : std::string("never completes"));
}

// Crosses the subjects with two finite counts and two endless ones. The five classes with a
// ping-pong setting give 8 rows each and the other three give 4 each, 52 in all.
std::vector<Row> Rows() {
    std::vector<Row> rows;
    // Must bind by reference: the address of s is stored in the row, and a copy would dangle after
    // the iteration.
    for (const Subject& s : Subjects()) {
        for (int n : {1, 2, 0, -1}) {
            for (bool pp : {false, true}) {
                // Without a setting to switch, the ping-pong row would only repeat the plain one.
                if (pp && s.pingPong != Subject::PingPong::Setting) continue;
                const bool backAndForth = pp || s.pingPong == Subject::PingPong::Always;
                // For a count of 2, UI_Move gets 1 * 2 * 2 = 4 passes and UI_MoveBump 3 * 2 = 6.
                // Zero is free to mean "never" because a positive count gives at least one pass.
                rows.push_back({&s, n, pp, n <= 0 ? 0 : s.steps * (backAndForth ? 2 * n : n)});
            }
        }
    }
    return rows;
}

// Test names may not contain a minus sign, so -1 is spelled out.
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
    const Row& r = info.param;
    return std::string(r.subject->name) + "_Loops" +
           (r.loopCount < 0 ? "Minus1" : std::to_string(r.loopCount)) + (r.pingPong ? "_PingPong" : "");
}

class LoopRule : public ui_animation_testing::AnimationTest, public ::testing::WithParamInterface<Row> {};

TEST_P(LoopRule, CompletesAfterItsPassesOrNever) {
    const Row row = GetParam();
    UIAnimation* animation = row.subject->make(world, row.loopCount, row.pingPong);
    Record(*animation, "a");
    ASSERT_EQ(animation->PlayAnimation(), animation);
    if (row.passes == 0) {
        // The longest finite row takes 6 passes, so 12 is twice the time in which any of them
        // would have finished.
        Run(kPass * 12);
        EXPECT_TRUE(animation->IsPlayingAnimation());
        EXPECT_TRUE(log.empty());
        return;
    }
    // Samples half a pass before the expected end and, after the next Run, half a pass beyond it.
    // For 4 passes that is 0.875 s and 1.125 s around an end at 1 s, which leaves room for frame
    // stepping yet catches a count that is off by one.
    Run(kPass * (row.passes - 0.5f));
    EXPECT_TRUE(animation->IsPlayingAnimation()) << "completed before pass " << row.passes;
    EXPECT_TRUE(log.empty());
    Run(kPass);
    EXPECT_FALSE(animation->IsPlayingAnimation()) << "still playing after pass " << row.passes;
    EXPECT_EQ(log, Completed("a"));
}

INSTANTIATE_TEST_SUITE_P(EveryAnimation, LoopRule, ::testing::ValuesIn(Rows()), RowName);

}  // namespace
