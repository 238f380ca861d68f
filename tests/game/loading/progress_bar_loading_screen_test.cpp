// The game's loading screen as the shipped game scene places it under the game instance.
#include "game/loading/progress_bar_loading_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/text.h"
#include "framework/core/game_instance.h"

using Quorvix::Framework::GameInstance;
using Quorvix::Framework::LoadingScreenManager;

namespace {

std::filesystem::path Assets() {
    return std::filesystem::path(BR_SOURCE_DIR) / "assets";
}

class ShippedLoadingScreen : public ::testing::Test {
protected:
    void SetUp() override {
        world.AddSubsystem<engine::TweenSystem>(world);
        world.assets().AddRoot(Assets().string());
        const auto game = Assets() / "scenes/game.scene.json";
        world.SetBuildScenes(
            {game.string(), (std::filesystem::path(BR_FIXTURES_DIR) / "game/boot/after_boot.scene.json").string()});
        // The shipped game instance alone, with its children, as the game scene holds it.
        engine::Json scene = engine::ParseJson(engine::ReadFileText(game), game.string());
        engine::Json instance;
        for (const engine::Json& object : scene.at("objects"))
            if (object.value("name", "") == "GameInstance") instance = object;
        ASSERT_FALSE(instance.is_null());
        ASSERT_EQ(world.LoadSceneTextNow(engine::Json{{"objects", {instance}}}.dump(), game.string()), "");
        // Game time stopped: the screen fades in real time all the same.
        world.time().timeScale = 0;
        screen = engine::Cast<ProgressBarLoadingScreen>(
            GameInstance::GetPersistentManager<LoadingScreenManager>());
        ASSERT_NE(screen, nullptr) << "the game instance's loading screen is the game's";
        ASSERT_EQ(GameInstance::Instance()->LoadingScreenMgr(), screen);
        ASSERT_NE(screen->Background(), nullptr);
        ASSERT_TRUE(screen->progressBar && screen->content);
        label = screen->content->GetComponentInChildren<engine::Text>(true);
        ASSERT_NE(label, nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(1 / 60.f);
    }

    engine::World world;
    ProgressBarLoadingScreen* screen = nullptr;
    engine::Text* label = nullptr;
};

// What the bar shows in every frame of a scene change, while the screen is up.
struct Sample {
    bool contentShown;
    float background;  // opacity
    float label;       // opacity
    float progress;
};

TEST_F(ShippedLoadingScreen, ASceneChangeShowsTheBarThatOnlyFillsAndFadesWithTheScreen) {
    EXPECT_FALSE(screen->content->activeInHierarchy());
    EXPECT_FALSE(screen->Background()->IsEnabled());
    GameInstance::LoadScene("after_boot");
    std::vector<Sample> samples;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        samples.push_back({screen->content->activeInHierarchy(), screen->Background()->GetColor().a,
                           label->GetColor().a, screen->ShownProgress()});
    }
    ASSERT_EQ(world.activeScene().name(), "after_boot");
    float highest = 0;
    bool reachedFull = false;
    for (size_t i = 0; i < samples.size(); ++i) {
        const Sample& s = samples[i];
        if (!s.contentShown) continue;
        EXPECT_FLOAT_EQ(s.label, s.background) << "frame " << i + 1;
        EXPECT_GE(s.progress, highest) << "frame " << i + 1;
        highest = s.progress;
        reachedFull = reachedFull || s.progress == 1;
    }
    EXPECT_TRUE(reachedFull);
    EXPECT_TRUE(samples.front().contentShown);
    // Hidden again: nothing of it is drawn or catches presses, and the bar is empty for next time.
    EXPECT_FALSE(samples.back().contentShown);
    EXPECT_FALSE(screen->Background()->IsEnabled());
    EXPECT_FLOAT_EQ(screen->ShownProgress(), 0);
    EXPECT_FLOAT_EQ(screen->progressBar->normalizedValue(), 0);
}

TEST_F(ShippedLoadingScreen, ReportsOutOfOrderRepeatedOrOutOfRangeNeverMoveTheBarBack) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Report {
        float reported;
        float shown;
    };
    const std::vector<Report> reports = {
        {0.2f, 0.2f}, {0.6f, 0.6f}, {0.4f, 0.6f},  // out of order
        {0.6f, 0.6f},                              // repeated
        {nan, 0.6f},  {-3, 0.6f},   {1.5f, 1.0f},  // not a number, out of range
        {0.9f, 1.0f},
    };
    for (const Report& r : reports) {
        screen->SetProgress(r.reported);
        EXPECT_FLOAT_EQ(screen->ShownProgress(), r.shown) << "after " << r.reported;
        EXPECT_FLOAT_EQ(screen->progressBar->normalizedValue(), r.shown) << "after " << r.reported;
    }
}

// A second change asked for during a load shows the screen again beside the first: the bar keeps
// what it showed until the screen is finally hidden.
TEST_F(ShippedLoadingScreen, ASecondSceneChangeDuringALoadNeverEmptiesTheBarOnScreen) {
    GameInstance::LoadScene("after_boot");
    float highest = 0;
    for (int i = 0; i < 240; ++i) {
        if (i == 25) GameInstance::LoadScene("after_boot");  // the first load is under way
        Frames(1);
        if (!screen->content->activeInHierarchy()) continue;
        EXPECT_GE(screen->ShownProgress(), highest) << "frame " << i + 1;
        highest = screen->ShownProgress();
    }
    EXPECT_FLOAT_EQ(highest, 1);
    EXPECT_EQ(world.activeScene().name(), "after_boot");
    EXPECT_FALSE(screen->content->activeInHierarchy());
    EXPECT_FALSE(GameInstance::Instance()->IsLoadingScene());
}

}  // namespace
