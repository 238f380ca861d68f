#include "framework/loading/loading_screen_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/tween/tween_system.h"
#include "framework/core/game_instance.h"
#include "framework/debug/debug.h"
#include "framework/support/recording.h"
#include "support/test_paths.h"

using namespace Quorvix::Framework;
using testing_support::Journal;

namespace {

// Records every call the scene change makes, with its frame, into the shared journal.
class ProgressRecordingScreen : public LoadingScreenManager {
    ENGINE_OBJECT(ProgressRecordingScreen, LoadingScreenManager)
    void Show() override {
        Journal().push_back("show@" + std::to_string(world().time().frameCount));
        LoadingScreenManager::Show();
    }
    void Hide() override {
        Journal().push_back("hide@" + std::to_string(world().time().frameCount));
        LoadingScreenManager::Hide();
    }
    void SetProgress(float progress) override { Journal().push_back("progress:" + std::to_string(progress)); }
};

}  // namespace

ENGINE_DEFINE_TYPE(ProgressRecordingScreen, "ProgressRecordingScreen") {}

namespace {

class LoadingScreenTest : public ::testing::Test {
protected:
    LoadingScreenTest() {
        world.AddSubsystem<engine::TweenSystem>(world);
        Journal().clear();
    }

    // A screen whose image sits on an inactive child, as scene data usually has it.
    LoadingScreenManager* MakeScreen(engine::Color color = {0.2f, 0.4f, 0.6f, 1}) {
        auto* root = world.CreateObject("LoadingScreen");
        auto* child = world.CreateObject("Background", &root->transform());
        child->SetActive(false);
        image = child->AddComponent<engine::Image>();
        image->color = color;
        auto* screen = root->AddComponent<LoadingScreenManager>();
        screen->onDisplayed.Add([this] { Journal().push_back("displayed@" + Now()); });
        screen->onHidden.Add([this] {
            Journal().push_back(std::string("hidden@") + Now() +
                                (image->IsEnabled() ? ":enabled" : ":disabled"));
        });
        return screen;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(1 / 60.f);
    }
    std::string Now() const { return std::to_string(world.time().frameCount); }

    engine::World world;
    engine::Image* image = nullptr;
};

TEST_F(LoadingScreenTest, StartsHiddenAndTransparentKeepingItsColour) {
    auto* screen = MakeScreen();
    EXPECT_EQ(screen->Background(), image);
    EXPECT_FALSE(image->IsEnabled());
    EXPECT_EQ(image->GetColor(), engine::Color(0.2f, 0.4f, 0.6f, 0));
}

// The fades count real time: a game clock standing still must not hold the scene change up.
TEST_F(LoadingScreenTest, FadesTakeTheirDurationInRealTimeWithTheGameClockStopped) {
    auto* screen = MakeScreen();
    world.time().timeScale = 0;
    Frames(1);
    screen->Show();  // in frame 1: the fade counts from here
    EXPECT_TRUE(image->IsEnabled());
    Frames(30);
    EXPECT_NEAR(image->GetColor().a, 0.5f, 0.02f);
    Frames(30);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"displayed@61"}));
    EXPECT_FLOAT_EQ(image->GetColor().a, 1);

    screen->backgroundFadeOutDuration = 0.5f;
    screen->Hide();
    Frames(15);
    EXPECT_TRUE(image->IsEnabled()) << "it stays drawn while it fades out";
    EXPECT_NEAR(image->GetColor().a, 0.5f, 0.04f);
    Frames(15);
    ASSERT_EQ(Journal().size(), 2u);
    // Disabled before the listeners hear of it.
    EXPECT_EQ(Journal()[1], "hidden@91:disabled");
    EXPECT_EQ(image->GetColor(), engine::Color(0.2f, 0.4f, 0.6f, 0));
}

TEST_F(LoadingScreenTest, ShowingAnOpaqueScreenStillWaitsTheWholeFadeIn) {
    auto* screen = MakeScreen();
    image->color.a = 1;
    Frames(1);
    screen->Show();
    Frames(59);
    EXPECT_TRUE(Journal().empty());
    Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"displayed@61"}));
}

TEST_F(LoadingScreenTest, AFadeStartsFromTheOpacityItFinds) {
    auto* screen = MakeScreen();
    Frames(1);
    screen->Show();
    Frames(30);  // half way in
    screen->Hide();
    Frames(1);
    // Both fades drive the opacity until they end; the later one (down from 0.5) writes last.
    EXPECT_LT(image->GetColor().a, 0.5f);
    Frames(60);
    EXPECT_EQ(Journal().size(), 2u);
}

// Scene data always gives the image; without one nothing is drawn, but the events still come, so
// a scene change waiting for them is not stuck.
TEST_F(LoadingScreenTest, WithoutAnImageTheFadesStillRaiseTheirEvents) {
    Quorvix::Debug::ScopedCapture capture(Quorvix::Debug::Assertions::Expected);
    auto* screen = world.CreateObject("Bare")->AddComponent<LoadingScreenManager>();
    EXPECT_EQ(capture.Messages(Quorvix::Debug::Severity::Assert),
              (std::vector<std::string>{"The loading screen has no image to show."}));
    std::vector<std::string> events;
    screen->onDisplayed.Add([&] { events.push_back("displayed"); });
    screen->onHidden.Add([&] { events.push_back("hidden"); });
    EXPECT_EQ(screen->Background(), nullptr);
    screen->Show();
    Frames(61);
    screen->Hide();
    Frames(61);
    EXPECT_EQ(events, (std::vector<std::string>{"displayed", "hidden"}));
}

TEST_F(LoadingScreenTest, TheTraceRecordsWhenTheScreenIsShownAndHidden) {
    std::vector<std::string> lines;
    world.trace().SetCallback([&](const engine::Json& j) {
        lines.push_back(j.at("event").get<std::string>() + "@" +
                        std::to_string(j.at("frame").get<int64_t>()));
    });
    auto* screen = MakeScreen();
    screen->backgroundFadeInDuration = screen->backgroundFadeOutDuration = 0.1f;
    Frames(1);
    screen->Show();
    Frames(10);
    screen->Hide();
    Frames(10);
    EXPECT_EQ(lines, (std::vector<std::string>{"loading_screen_shown@7", "loading_screen_hidden@17"}));
}

// The game instance's scene change through the real screen, with the game clock stopped.
class LoadingScreenSceneChangeTest : public LoadingScreenTest {
protected:
    void SetUp() override {
        world.assets().AddRoot(FrameworkFixture(""));
        world.SetBuildScenes({FrameworkFixture("instance_with_fading_screen.scene.json"),
                              FrameworkFixture("empty.scene.json"),
                              FrameworkFixture("instance_first.scene.json")});
        ASSERT_EQ(world.LoadSceneFileNow(FrameworkFixture("instance_with_fading_screen.scene.json")), "");
        world.time().timeScale = 0;
        Frames(1);
        Journal().clear();
        screen = GameInstance::GetPersistentManager<LoadingScreenManager>();
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(GameInstance::Instance()->LoadingScreenMgr(), screen);
        screen->onDisplayed.Add([this] { Journal().push_back("displayed@" + Now()); });
        screen->onHidden.Add([this] { Journal().push_back("hidden@" + Now()); });
    }
    long IndexOf(const std::string& prefix) const {
        for (size_t i = 0; i < Journal().size(); ++i)
            if (Journal()[i].rfind(prefix, 0) == 0) return static_cast<long>(i);
        return -1;
    }

    LoadingScreenManager* screen = nullptr;
};

TEST_F(LoadingScreenSceneChangeTest, TheSceneIsLeftOnlyOnceCoveredAndUncoveredAfterProgressOne) {
    GameInstance::LoadScene("empty");
    Frames(120);
    // 0.5 s of fade-in (30 frames from frame 1), the load, progress 1, hide, 0.25 s of fade-out.
    ASSERT_EQ(Journal().front(), "show@1");
    // The game instance listens first: the old scene is left in the frame the screen is opaque.
    EXPECT_EQ(Journal()[1], "A.exit@31");
    EXPECT_GT(IndexOf("displayed@31"), 1);
    const long hide = IndexOf("hide@");
    ASSERT_GT(hide, IndexOf("A.loaded:empty"));
    EXPECT_EQ(Journal()[static_cast<size_t>(hide - 1)], "progress:1.000000");
    const long hidden = IndexOf("hidden@");
    ASSERT_EQ(hidden, static_cast<long>(Journal().size()) - 1);
    const int hideFrame = std::stoi(Journal()[static_cast<size_t>(hide)].substr(5));
    EXPECT_EQ(Journal()[static_cast<size_t>(hidden)], "hidden@" + std::to_string(hideFrame + 15));
    EXPECT_EQ(world.activeScene().name(), "empty");
    EXPECT_FALSE(GameInstance::Instance()->IsLoadingScene());
    EXPECT_FALSE(screen->Background()->IsEnabled());
}

// A change asked for while another is under way, during its load or while its screen fades out:
// both scenes are left under the opaque screen, the later one is the one in place, the game
// instance reports a load until the end, and the screen is hidden once, at the end.
class SecondSceneChange : public LoadingScreenSceneChangeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SecondSceneChange, IsCoveredUntilItsSceneIsInPlace) {
    const bool duringFadeOut = GetParam();
    GameInstance::LoadScene("empty");
    Frames(31);  // displayed: the first load is under way
    ASSERT_GE(IndexOf("A.exit"), 0);
    if (duringFadeOut) {
        for (int i = 0; i < 60 && IndexOf("hide@") < 0; ++i) Frames(1);
        ASSERT_GE(IndexOf("hide@"), 0);
        Frames(5);
        ASSERT_GT(screen->Background()->GetColor().a, 0.0f);
        ASSERT_LT(screen->Background()->GetColor().a, 1.0f) << "the first change is being uncovered";
    }
    GameInstance::LoadScene("instance_first");
    std::vector<std::string> uncovered;
    for (int i = 0; i < 240; ++i) {
        const size_t before = Journal().size();
        Frames(1);
        if (IndexOf("hidden@") >= 0) break;
        EXPECT_TRUE(GameInstance::Instance()->IsLoadingScene()) << "frame " << Now();
        for (size_t j = before; j < Journal().size(); ++j)
            if (Journal()[j].rfind("A.", 0) == 0 &&
                (!screen->Background()->IsEnabled() || screen->Background()->GetColor().a < 1))
                uncovered.push_back(Journal()[j]);
    }
    EXPECT_TRUE(uncovered.empty()) << uncovered.front();
    auto count = [](const std::string& prefix) {
        return std::count_if(Journal().begin(), Journal().end(),
                             [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(count("show@"), 2);
    EXPECT_EQ(count("A.exit@"), 2);
    EXPECT_EQ(count("hidden@"), 1);
    ASSERT_GE(IndexOf("A.loaded:instance_first"), 0);
    EXPECT_GT(IndexOf("hidden@"), IndexOf("A.loaded:instance_first"));
    EXPECT_EQ(Journal()[static_cast<size_t>(IndexOf("hidden@") - 2)], "progress:1.000000");
    EXPECT_EQ(world.activeScene().name(), "instance_first");
    EXPECT_FALSE(GameInstance::Instance()->IsLoadingScene());
    EXPECT_FALSE(screen->Background()->IsEnabled());
    EXPECT_FLOAT_EQ(screen->Background()->GetColor().a, 0);
}

INSTANTIATE_TEST_SUITE_P(Moments, SecondSceneChange, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "DuringTheFadeOut" : "DuringTheLoad"; });

}  // namespace
