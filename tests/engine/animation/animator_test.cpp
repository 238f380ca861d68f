// Animation parameters and states.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

// Tests an engine::Animator that sits on an object in a small world, with three boolean parameters
// and two layers of named states. Each test gets a fresh fixture, then changes parameters or plays
// states and reads the result back through the getters, the change event or the log. Time moves
// only when a test runs frames of the world.
struct AnimatorFixture : ::testing::Test {
    AnimatorFixture() {
        auto* go = world.CreateObject("Figure");
        // Kept inactive until parameters and layers are filled in, so that activation finds the
        // animator fully set up.
        go->SetActive(false);
        animator = go->AddComponent<engine::Animator>();
        animator->parameters = {{"hasLost", false}, {"isVictorious", false}, {"idle", true}};
        // Walk is the second state listed, so starting there proves the named default is used and
        // not the first entry.
        animator->layers = {{"Base Layer", {"Idle", "Walk", "Dance"}, "Walk"},
                            {"Face", {"Smile", "Frown"}, ""}};
        go->SetActive(true);
    }
    engine::World world;
    engine::Animator* animator = nullptr;
};

TEST_F(AnimatorFixture, BooleanParametersStartAtTheirDefaultsAndReportChanges) {
    EXPECT_FALSE(animator->GetBool("hasLost"));
    EXPECT_TRUE(animator->GetBool("idle"));
    std::vector<std::pair<std::string, bool>> changes;
    animator->parameterChanged.Add([&](const std::string& n, bool v) { changes.emplace_back(n, v); });
    animator->SetBool("hasLost", true);
    // Setting the value it already has raises no event: three calls, two recorded changes.
    animator->SetBool("hasLost", true);
    animator->SetBool("idle", false);
    EXPECT_TRUE(animator->GetBool("hasLost"));
    EXPECT_EQ(changes, (std::vector<std::pair<std::string, bool>>{{"hasLost", true}, {"idle", false}}));
}

TEST_F(AnimatorFixture, DefaultStatesAndPlayingByNameOrHash) {
    EXPECT_EQ(animator->GetCurrentState(0).name, "Walk");
    EXPECT_EQ(animator->GetCurrentState(1).name, "Smile");
    animator->Play(engine::Animator::StringToHash("Dance"), 0);
    EXPECT_TRUE(animator->IsInState(0, "Dance"));
    EXPECT_EQ(animator->GetCurrentState(0).nameHash, engine::Animator::StringToHash("Dance"));
    animator->Play("Frown");  // any layer
    EXPECT_TRUE(animator->IsInState(1, "Frown"));
}

TEST_F(AnimatorFixture, StateTimeRestartsWhenPlayed) {
    for (int i = 0; i < 30; ++i) world.RunFrame(1 / 60.f);
    // 30 frames of 1/60 s add up to 0.5 s; the tolerance absorbs float rounding.
    EXPECT_NEAR(animator->GetCurrentState(0).time, 0.5f, 1e-3f);
    // Walk is already playing, and playing it again still restarts its time.
    animator->Play("Walk", 0);
    EXPECT_EQ(animator->GetCurrentState(0).time, 0);
}

TEST_F(AnimatorFixture, UnknownNamesWarnOnceAndChangeNothing) {
    std::vector<std::string> warnings;
    engine::log::ScopedSink sink(
        [&](engine::log::Severity, std::string_view m) { warnings.emplace_back(m); });
    animator->SetBool("isFlying", true);
    animator->SetBool("isFlying", true);
    EXPECT_FALSE(animator->GetBool("isFlying"));
    animator->Play("Dance", 1);  // exists, but on the other layer
    animator->Play(12345, 0);
    animator->Play("Idle", 7);
    EXPECT_EQ(animator->GetCurrentState(0).name, "Walk");
    EXPECT_EQ(animator->GetCurrentState(1).name, "Smile");
    // The repeated SetBool adds no second warning, so isFlying gives one and the three Play calls
    // one each.
    ASSERT_EQ(warnings.size(), 4u);
    EXPECT_NE(warnings[0].find("isFlying"), std::string::npos);
    EXPECT_NE(warnings[1].find(std::to_string(engine::Animator::StringToHash("Dance"))), std::string::npos);
}

TEST(AnimatorHash, IsStableAndSpreadsNames) {
    // Both expected values exceed the largest int, so they are written unsigned and cast to the
    // int with the same bits.
    EXPECT_EQ(engine::Animator::StringToHash(""), static_cast<int>(2166136261u));
    EXPECT_EQ(engine::Animator::StringToHash("a"), static_cast<int>(0xe40c292cu));
    EXPECT_NE(engine::Animator::StringToHash("Idle"), engine::Animator::StringToHash("idle"));
}

}  // namespace
