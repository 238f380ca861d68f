/*
 * Plays individual animations in a test world and checks when they complete, what a cancel leaves
 * behind and what ResetState restores. A typical test creates an animation, hooks it to the shared
 * log with Record, starts it with PlayAnimation and moves time forward with Run. Completions show
 * up in the log during Run, or at once when CancelAnimation(true) forces one. Where settings must
 * be in place before the creation hook, the object is built by hand while inactive and then
 * activated. The last tests share a fixture for the three-step bump animation, whose steps start
 * one another.
 */
#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/debug/debug.h"
#include "framework/ui_animation/animation_fixture.h"
#include "framework/ui_animation/ui_color.h"
#include "framework/ui_animation/ui_delayed_call.h"
#include "framework/ui_animation/ui_local_move.h"
#include "framework/ui_animation/ui_local_rotate.h"
#include "framework/ui_animation/ui_move.h"
#include "framework/ui_animation/ui_move_bump.h"
#include "framework/ui_animation/ui_move_from_to.h"
#include "framework/ui_animation/ui_rotate.h"
#include "framework/ui_animation/ui_scale.h"
#include "support/vec_near.h"

using namespace Quorvix::Framework;
using ui_animation_testing::AnimationTest;

namespace {

using vec_test::Near;

TEST_F(AnimationTest, ADelayedCallCompletesOnceAfterItsDelayThroughAllThreeChannelsInOrder) {
    auto* wait = Make<UI_DelayedCall>();
    wait->delay = 0.5f;
    Record(*wait, "w");
    EXPECT_EQ(wait->PlayAnimation(), wait);
    EXPECT_TRUE(wait->IsPlayingAnimation());
    Run(0.4f);
    EXPECT_TRUE(log.empty());
    // Brings the total to 0.6 s, past the 0.5 s delay that the previous check at 0.4 s had not
    // reached.
    Run(0.2f);
    EXPECT_EQ(log, Completed("w"));
    EXPECT_FALSE(wait->IsPlayingAnimation());
    Run(1);
    // Still one entry for each of the three channels: a further second must not complete the call
    // again.
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(AnimationTest, CancellingAnIdleAnimationRaisesNothing) {
    auto* wait = Make<UI_DelayedCall>();
    Record(*wait, "w");
    // Forcing a completion needs something running; on an animation that was never played, even
    // the true form stays silent.
    wait->CancelAnimation(true);
    wait->CancelAnimation(false);
    EXPECT_TRUE(log.empty());
}

TEST_F(AnimationTest, CancelWithoutCompletionLeavesThePropertyWhereItStoppedUntilReset) {
    auto* scale = Make<UI_Scale>();
    scale->scaleVal = 2;
    scale->tweenType = engine::Ease::Linear;
    Record(*scale, "s");
    scale->PlayAnimation();
    Run(0.5f);
    const engine::Vec3 stopped = scale->transform().localScale();
    // Linear from 1 to 2 over a one-second pass gives 1.5 halfway. The tolerance of 0.05
    // corresponds to three frames of 1/60 s.
    EXPECT_NEAR(stopped.x, 1.5f, 0.05f);
    scale->CancelAnimation(false);
    EXPECT_FALSE(scale->IsPlayingAnimation());
    Run(1);
    // Compared exactly, since a cancelled tween must not write the scale even once more.
    EXPECT_EQ(scale->transform().localScale(), stopped);
    EXPECT_TRUE(log.empty());
    // Cancelling does not restore anything, so going back to the captured scale takes this
    // separate call.
    scale->ResetState();
    EXPECT_EQ(scale->transform().localScale(), engine::Vec3(1));
}

TEST_F(AnimationTest, CancelWithCompletionCompletesOnceAndStopsTheTweens) {
    auto* wait = Make<UI_DelayedCall>();
    Record(*wait, "w");
    wait->PlayAnimation();
    wait->CancelAnimation(true);
    EXPECT_EQ(log, Completed("w"));
    // Time for a surviving tween to fire a second completion, which would lengthen the log.
    Run(3);
    EXPECT_EQ(log, Completed("w"));
    // An empty tween system shows that the tween was removed, not merely silenced.
    EXPECT_EQ(world.Get<engine::TweenSystem>()->Count(), 0u);
}

TEST_F(AnimationTest, PlayedTwiceItCompletesWhenTheLastTweenCompletes) {
    auto* wait = Make<UI_DelayedCall>();
    wait->delay = 0.5f;
    Record(*wait, "w");
    wait->PlayAnimation();
    Run(0.25f);
    // Playing again adds a second tween beside the first instead of restarting it. The first is
    // due at 0.5 s and this one at 0.25 + 0.5 = 0.75 s.
    wait->PlayAnimation();
    EXPECT_EQ(wait->RunningTweenCount(), 2u);
    Run(0.35f);  // the first has completed
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(wait->IsPlayingAnimation());
    // Total 0.85 s, so both tweens are done. The log holds a single completion for the two plays,
    // raised by whichever tween finishes last.
    Run(0.25f);
    EXPECT_EQ(log, Completed("w"));
}

TEST_F(AnimationTest, DefaultLoopCountZeroNeverCompletes) {
    auto* go = world.CreateObject("Panel");
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    // None of the three gets a loop count, so the test depends on the defaults of their classes.
    auto* localMove = go->AddComponent<UI_LocalMove>();
    auto* localRotate = go->AddComponent<UI_LocalRotate>();
    auto* fromTo = go->AddComponent<UI_MoveFromTo>();
    // The move needs both references to start; where they stand does not matter, as only
    // completion is checked.
    fromTo->rectFrom.Reset(world.CreateObject("From")->AddComponent<engine::RectTransform>());
    fromTo->rectTo.Reset(world.CreateObject("To")->AddComponent<engine::RectTransform>());
    go->SetActive(true);
    // The list type is spelled out because the pointers have three different types, from which a
    // plain braced list could not be deduced.
    for (UIAnimation* a : std::initializer_list<UIAnimation*>{localMove, localRotate, fromTo}) {
        ASSERT_EQ(a->PlayAnimation(), a);
        // Logging under the type name makes an unwanted completion tell which class raised it.
        Record(*a, a->GetType().Name());
    }
    Run(5);
    EXPECT_TRUE(log.empty());
    for (UIAnimation* a : std::initializer_list<UIAnimation*>{localMove, localRotate, fromTo})
        EXPECT_TRUE(a->IsPlayingAnimation()) << a->GetType().Name();
}

TEST_F(AnimationTest, UIMoveGoesToItsTargetAndBackOnceByDefault) {
    auto* move = Make<UI_Move>();
    move->transform().SetPosition({1, 2, 0});
    move->moveVal = {5, 2, 0};
    move->tweenType = engine::Ease::Linear;
    Record(*move, "m");
    move->PlayAnimation();
    Run(1);
    // At 4 units per second a frame covers about 0.067, so a tolerance of 0.1 forgives roughly one
    // frame at the turning point.
    EXPECT_TRUE(Near(move->transform().position(), {5, 2, 0}, 0.1f));
    EXPECT_TRUE(log.empty());
    // The way back takes another second; the extra 0.05 s steps past the end at 2 s.
    Run(1.05f);
    EXPECT_EQ(log, Completed("m"));
    EXPECT_TRUE(Near(move->transform().position(), {1, 2, 0}));
}

TEST_F(AnimationTest, ResetStatesReturnToWhatWasCapturedOnCreation) {
    auto* go = world.CreateObject("Panel");
    // The object is active, so each animation captures its initial value as it is added. Scale,
    // rotation and anchored position therefore have to be set before the AddComponent calls for
    // the animations.
    go->transform().SetLocalScale({2, 2, 2});
    go->transform().SetRotation(engine::EulerDegrees(0, 0, 30));
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetAnchoredPosition3D({7, 8, 9});
    auto* move = go->AddComponent<UI_Move>();
    auto* localMove = go->AddComponent<UI_LocalMove>();
    auto* rotate = go->AddComponent<UI_Rotate>();
    auto* scale = go->AddComponent<UI_Scale>();

    // Overwrites the captured pose so that each reset below has something to undo.
    go->transform().SetPosition({0, 0, 0});
    go->transform().SetLocalScale({1, 1, 1});
    go->transform().SetRotation(engine::IdentityRotation());
    move->ResetState();
    // The rectangle placed the object at (7, 8, 9) before UI_Move captured it.
    EXPECT_TRUE(Near(go->transform().position(), {7, 8, 0}));
    localMove->ResetState();
    // The expected z is 0 although the rectangle was placed at 9: the position resets do not bring
    // the depth back.
    EXPECT_TRUE(Near(rect->GetAnchoredPosition3D(), {7, 8, 0}));
    scale->ResetState();
    EXPECT_EQ(go->transform().localScale(), engine::Vec3(2));
    rotate->ResetState();
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(go->transform().rotation(), engine::EulerDegrees(0, 0, 30))), 1, 1e-4f);
}

TEST_F(AnimationTest, CustomInitialValuesAreKept) {
    auto* go = world.CreateObject("Panel");
    go->SetActive(false);
    go->transform().SetLocalScale({2, 2, 2});
    auto* scale = go->AddComponent<UI_Scale>();
    // Set while the object is inactive, so the creation hook sees the flag and keeps 3 instead of
    // capturing the object's scale of 2.
    scale->useCustomInitialScale = true;
    scale->initialScale = {3, 3, 3};
    go->SetActive(true);
    scale->ResetState();
    EXPECT_EQ(go->transform().localScale(), engine::Vec3(3));
}

TEST_F(AnimationTest, UIColorTweensTheGraphicAndResetsToTheCapturedColour) {
    auto* go = world.CreateObject("Image");
    go->SetActive(false);
    auto* image = go->AddComponent<engine::Image>();
    // Colour and reference must both be in place before activation, because that is when the
    // colour to return to is captured.
    image->SetColor({0.2f, 0.4f, 0.6f, 1});
    auto* color = go->AddComponent<UI_Color>();
    color->graphic.Reset(image);
    color->duration = 0.5f;
    go->SetActive(true);
    Record(*color, "c");
    color->PlayAnimation();
    Run(0.6f);
    EXPECT_EQ(log, Completed("c"));
    // No target colour is set here, so the tween ends on the default one, black.
    EXPECT_EQ(image->GetColor(), engine::Color::Black());
    color->ResetState();
    EXPECT_EQ(image->GetColor(), (engine::Color{0.2f, 0.4f, 0.6f, 1}));
}

TEST_F(AnimationTest, AMissingReferenceIsReportedAndNothingStarts) {
    // Collects the reported errors so that they can be counted; it has to exist before the first
    // animation is made.
    Quorvix::Debug::ScopedCapture capture;
    EXPECT_EQ(Make<UI_Color>()->PlayAnimation(), nullptr);
    EXPECT_EQ(Make<UI_MoveFromTo>()->PlayAnimation(), nullptr);
    EXPECT_EQ(Make<UI_MoveBump>()->PlayAnimation(), nullptr);
    EXPECT_EQ(Make<UI_LocalMove>()->PlayAnimation(), nullptr);  // no rectangle on its object
    EXPECT_EQ(capture.Messages(Quorvix::Debug::Severity::Error).size(), 4u);
    EXPECT_EQ(world.Get<engine::TweenSystem>()->Count(), 0u);
}

TEST_F(AnimationTest, UIMoveFromToStartsAtTheFirstRectangleAndEndsAtTheSecond) {
    auto* from = world.CreateObject("From")->AddComponent<engine::RectTransform>();
    from->transform().SetPosition({-5, 0, 0});
    auto* to = world.CreateObject("To")->AddComponent<engine::RectTransform>();
    to->transform().SetPosition({5, 1, 0});
    auto* anim = Make<UI_MoveFromTo>();
    anim->rectFrom.Reset(from);
    anim->rectTo.Reset(to);
    // The default count of 0 would never complete.
    anim->loopCount = 1;
    anim->PlayAnimation();
    // Checked before any frame has run: PlayAnimation itself puts the object on the first
    // rectangle.
    EXPECT_TRUE(Near(anim->transform().position(), {-5, 0, 0}));
    Run(0.6f);
    EXPECT_FALSE(anim->IsPlayingAnimation());
    EXPECT_TRUE(Near(anim->transform().position(), {5, 1, 0}));
    // The reset goes to the first rectangle, not to where the object stood when it was created.
    anim->ResetState();
    EXPECT_TRUE(Near(anim->transform().position(), {-5, 0, 0}));
}

// rect1 with an image, rect2, a destination and an origin.
class MoveBumpTest : public AnimationTest {
protected:
    void SetUp() override {
        rect1 = Rect("Rect1", {0, 0, 0});
        image = rect1->gameObject().AddComponent<engine::Image>();
        rect2 = Rect("Rect2", {0, 0, 0});
        bump = Make<UI_MoveBump>();
        bump->rect1.Reset(rect1);
        bump->rect2.Reset(rect2);
        bump->toDestination.Reset(Rect("Destination", {4, 0, 0}));
        bump->rectFromOrigin.Reset(Rect("Origin", {-2, 0, 0}));
        bump->tweenType = engine::Ease::Linear;
        // The bump goes along y while the first step travels along x, so a check can tell which
        // step has run.
        bump->moveVal = {0, 3, 0};
        Record(*bump, "b");
    }
    engine::RectTransform* Rect(const std::string& name, const engine::Vec3& at) {
        auto* r = world.CreateObject(name)->AddComponent<engine::RectTransform>();
        r->transform().SetPosition(at);
        return r;
    }
    // These pointers are not owned; the objects live in the fixture's world.
    engine::RectTransform* rect1 = nullptr;
    engine::RectTransform* rect2 = nullptr;
    engine::Image* image = nullptr;
    UI_MoveBump* bump = nullptr;
};

TEST_F(MoveBumpTest, RunsItsThreeStepsAndCompletesAfterTheThird) {
    bump->loopCount = 1;
    bump->PlayAnimation();
    // Each stretch of 0.55 s covers one step with a little to spare. The checks in between show
    // the order: rect1 arrives, rect2 is bumped, and the image turns blue last.
    Run(0.55f);
    EXPECT_TRUE(Near(rect1->transform().position(), {4, 0, 0}));
    EXPECT_TRUE(bump->IsPlayingAnimation());
    Run(0.55f);
    EXPECT_TRUE(Near(rect2->transform().localPosition(), {0, 3, 0}));
    // Two finished steps raise nothing; completion belongs to the chain as a whole.
    EXPECT_TRUE(log.empty());
    Run(0.55f);
    EXPECT_EQ(log, Completed("b"));
    EXPECT_EQ(image->GetColor(), engine::Color::Blue());
    bump->ResetState();
    // Both rect1 and the animation's own object go to the origin rectangle, although rect1 began
    // at 0.
    EXPECT_TRUE(Near(rect1->transform().position(), {-2, 0, 0}));
    EXPECT_TRUE(Near(bump->transform().position(), {-2, 0, 0}));
}

TEST_F(MoveBumpTest, CancellingDuringTheFirstStepStopsTheChain) {
    bump->loopCount = 1;
    bump->PlayAnimation();
    // Stops inside the first step. The following 2 s would be enough for the entire chain, so an
    // unmoved rect2 and a white image prove that no later step was started.
    Run(0.25f);
    bump->CancelAnimation(false);
    Run(2);
    EXPECT_EQ(rect2->transform().localPosition(), engine::Vec3(0));
    EXPECT_EQ(image->GetColor(), engine::Color::White());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(world.Get<engine::TweenSystem>()->Count(), 0u);
}

TEST_F(MoveBumpTest, WithTheDefaultLoopCountItNeverLeavesTheFirstStep) {
    bump->PlayAnimation();
    // Step two waits for step one to complete, which a loop count of 0 never allows. Five seconds
    // is about three times what the whole chain needs with a count of 1.
    Run(5);
    EXPECT_TRUE(bump->IsPlayingAnimation());
    EXPECT_EQ(rect2->transform().localPosition(), engine::Vec3(0));
}

}  // namespace
