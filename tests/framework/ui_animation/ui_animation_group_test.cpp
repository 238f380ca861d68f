/*
 * Tests groups that play several animations as one and complete when the last member has
 * completed. A group learns of this through the animation callback of each member, which it takes
 * over when it starts to play, and that explains both which member callbacks survive and why a
 * member cancelled silently leaves the group waiting. Most tests use plain waits as members, so
 * the timing depends on delays alone, and they read results from the completion log.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/ui_animation/animation_fixture.h"
#include "framework/ui_animation/ui_delayed_call.h"
#include "framework/ui_animation/ui_move_along_path.h"
#include "framework/ui_animation/ui_rotate.h"
#include "framework/ui_animation/ui_scale.h"

using namespace Quorvix::Framework;
using ui_animation_testing::AnimationTest;

namespace {

// A group of two waits, 0.2 s and 0.5 s.
class GroupTest : public AnimationTest {
protected:
    void SetUp() override {
        shortWait = Make<UI_DelayedCall>("Short");
        shortWait->delay = 0.2f;
        longWait = Make<UI_DelayedCall>("Long");
        longWait->delay = 0.5f;
        group = Make<UIAnimationGroup>("Group");
        group->animations = {engine::Ref<UIAnimation>(shortWait), engine::Ref<UIAnimation>(longWait)};
        // Logs the group's three completion channels, so one completion adds exactly three
        // entries.
        Record(*group, "g");
    }
    UI_DelayedCall* shortWait = nullptr;
    UI_DelayedCall* longWait = nullptr;
    UIAnimationGroup* group = nullptr;
};

TEST_F(GroupTest, CompletesOnceWhenItsLastMemberCompletes) {
    EXPECT_EQ(group->PlayAnimation(), group);
    EXPECT_TRUE(group->IsPlayingAnimation());
    // At 0.3 s the short wait of 0.2 s is over and the long one of 0.5 s is not. The second run
    // reaches 0.6 s, when both are.
    Run(0.3f);
    EXPECT_FALSE(shortWait->IsPlayingAnimation());
    EXPECT_TRUE(group->IsPlayingAnimation());
    EXPECT_TRUE(log.empty());
    Run(0.3f);
    EXPECT_EQ(log, Completed("g"));
    EXPECT_FALSE(group->IsPlayingAnimation());
}

TEST_F(GroupTest, PlayingTakesOverTheMembersAnimationCallback) {
    int heardByMember = 0;
    // This callback takes the animation as its argument, the channel the group needs for itself,
    // so playing the group replaces it. The plain callback set below is a separate channel and is
    // still called.
    shortWait->SetOnComplete(UIAnimation::AnimationCallback([&](UIAnimation&) { ++heardByMember; }));
    int plainOfMember = 0;
    shortWait->SetOnComplete(UIAnimation::PlainCallback([&] { ++plainOfMember; }));
    group->PlayAnimation();
    Run(0.6f);
    EXPECT_EQ(heardByMember, 0);
    EXPECT_EQ(plainOfMember, 1);
    EXPECT_EQ(log, Completed("g"));
}

TEST_F(GroupTest, CancellingAnIdleGroupRaisesNothing) {
    // Asking for completion makes no difference here, because nothing is playing that could
    // complete.
    group->CancelAnimation(true);
    group->CancelAnimation(false);
    EXPECT_TRUE(log.empty());
}

TEST_F(GroupTest, AMemberCancelledOnItsOwnKeepsTheGroupPlaying) {
    group->PlayAnimation();
    // Cancelled without completion, the member never reports to the group. The long wait ends
    // during the next second, yet the group still counts the short one as pending and plays on
    // until it is cancelled itself.
    shortWait->CancelAnimation(false);
    Run(1);
    EXPECT_FALSE(longWait->IsPlayingAnimation());
    EXPECT_TRUE(group->IsPlayingAnimation());
    EXPECT_TRUE(log.empty());
    group->CancelAnimation(false);
    EXPECT_FALSE(group->IsPlayingAnimation());
    EXPECT_TRUE(log.empty());
}

TEST_F(GroupTest, CancellingWithCompletionCompletesEveryMemberAndTheGroupOnce) {
    // Recorded before the group plays, so the "param" entries of both members are lost when the
    // group takes over that channel.
    Record(*shortWait, "short");
    Record(*longWait, "long");
    group->PlayAnimation();
    Run(0.1f);
    group->CancelAnimation(true);
    // The members' animation channel belongs to the group, so theirs show only plain and wired.
    const std::vector<std::string> expected = {"plain:short", "wired:short", "plain:long", "wired:long",
                                               "plain:g",     "param:g",     "wired:g"};
    // Sorted copies compare only which entries appear and how often. The order within the group's
    // own channels is checked separately below.
    std::vector<std::string> sorted = log, want = expected;
    std::sort(sorted.begin(), sorted.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(sorted, want);
    // The last member's completion completes the group from inside its callbacks.
    auto at = [&](const std::string& e) { return std::find(log.begin(), log.end(), e) - log.begin(); };
    EXPECT_LT(at("plain:g"), at("param:g"));
    EXPECT_LT(at("param:g"), at("wired:g"));
    // Both waits would have ended within this second, so an unchanged log size shows that the
    // cancellation really stopped them.
    Run(1);
    EXPECT_EQ(log.size(), expected.size());
}

TEST_F(GroupTest, ResetStateResetsEveryMemberThenRaisesItsEvent) {
    auto* scale = Make<UI_Scale>("Scale");
    group->animations.push_back(engine::Ref<UIAnimation>(scale));
    // The animation took 1 as its initial scale when it was created, so 4 is a change for
    // ResetState to undo.
    scale->transform().SetLocalScale({4, 4, 4});
    auto* wired = world.CreateObject("ResetListener")->AddComponent<ui_animation_testing::WiredRecorder>();
    wired->log = &log;
    wired->tag = "reset";
    group->onResetState.AddListener(wired, "Hit");
    group->ResetState();
    EXPECT_EQ(scale->transform().localScale(), engine::Vec3(1));
    // One entry only: a reset raises its own event and no completion.
    EXPECT_EQ(log, (std::vector<std::string>{"wired:reset"}));
}

TEST_F(GroupTest, AGroupWhoseMembersDoNotStartIsNotPlaying) {
    auto* pathObject = world.CreateObject("Path");
    // Inactive during setup, so the path is already configured and disabled when its object is
    // activated.
    pathObject->SetActive(false);
    auto* path = pathObject->AddComponent<UI_MoveAlongPath>();
    path->getTransformsFromParent = false;
    path->toAnimate.Reset(&world.CreateObject("Runner")->transform());
    path->transforms = {engine::Ref<engine::Transform>(&world.CreateObject("P0")->transform()),
                        engine::Ref<engine::Transform>(&world.CreateObject("P1")->transform())};
    // A disabled path doesn't start when the group plays it, which leaves the group with no member
    // to wait for.
    path->SetEnabled(false);
    pathObject->SetActive(true);
    group->animations = {engine::Ref<UIAnimation>(path)};
    // The group returns itself even if nothing started, so a caller has to ask
    // IsPlayingAnimation() to find out.
    EXPECT_EQ(group->PlayAnimation(), group);
    EXPECT_FALSE(group->IsPlayingAnimation());
    Run(1);
    EXPECT_TRUE(log.empty());
}

}  // namespace

namespace {

TEST_F(AnimationTest, ASceneFilePlacesAndConfiguresGroupsAndAnimations) {
    ASSERT_EQ(world.LoadSceneFileNow(std::string(BR_FIXTURES_DIR) + "/framework/ui_animations.scene.json"),
              "");
    engine::GameObject* panel = world.activeScene().GetRootGameObjects().front();
    auto* group = panel->GetComponent<UIAnimationGroup>();
    auto* scale = panel->GetComponent<UI_Scale>();
    ASSERT_NE(group, nullptr);
    ASSERT_NE(scale, nullptr);
    ASSERT_EQ(group->animations.size(), 2u);
    EXPECT_EQ(group->animations[0].get(), scale);
    EXPECT_EQ(scale->scaleVal, 1.5f);
    EXPECT_EQ(scale->tweenType, engine::Ease::Linear);
    EXPECT_TRUE(scale->usePingPong);
    EXPECT_EQ(panel->GetComponent<UI_DelayedCall>()->delay, 0.25f);
    EXPECT_EQ(panel->GetComponent<UI_Rotate>()->rotationVal, engine::Vec3(0, 0, 90));
    EXPECT_EQ(panel->GetComponent<UI_MoveAlongPath>()->loopType, engine::LoopType::OnePass);
    // Two ping-pong loops of 1 s each way: 4 s.
    Record(*group, "g");
    group->PlayAnimation();
    // These 234 frames stop just short of the 4 s, and the 12 frames of the next run carry the
    // time to 4.1 s.
    Run(3.9f);
    EXPECT_TRUE(log.empty());
    Run(0.2f);
    EXPECT_EQ(log, Completed("g"));
    // A ping-pong loop ends on its way back, so the scale finishes where it began.
    EXPECT_EQ(panel->transform().localScale(), engine::Vec3(1));
}

}  // namespace

namespace {

// Members complete on a cancellation in the order the group started them (its array order), not
// in the order of their objects' creation or addresses.
TEST_F(AnimationTest, ACancelledGroupCompletesItsMembersInTheOrderItStartedThem) {
    std::vector<UI_DelayedCall*> waits;
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
        waits.push_back(Make<UI_DelayedCall>(name));
        waits.back()->delay = 1;
    }
    auto* group = Make<UIAnimationGroup>("Group");
    std::vector<std::string> order;
    // The indexes give the array order c, a, f, d, b, e, which differs from the creation order a
    // to f. A group that completed its members in creation order would fail the comparison.
    for (int i : {2, 0, 5, 3, 1, 4}) {
        group->animations.emplace_back(waits[i]);
        // Copied into the callback by value, since this variable is gone when the callback runs.
        // The order list outlives the loop and can be captured by reference.
        const std::string name = waits[i]->gameObject().name();
        waits[i]->AddOnComplete(engine::Delegate<>([&order, name] { order.push_back(name); }));
    }
    group->PlayAnimation();
    // Only a tenth of each delay has passed, so all six waits are still running when the group is
    // cancelled.
    Run(0.1f);
    group->CancelAnimation(true);
    EXPECT_EQ(order, (std::vector<std::string>{"c", "a", "f", "d", "b", "e"}));
}

}  // namespace
