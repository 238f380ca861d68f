#include "game/boot/boot_scene_gameflow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas.h"

namespace {

namespace fs = std::filesystem;

// 1/64 s frames add up exactly: 0.5 s is 32 frames, so each step of the sequence ends on a frame.
constexpr float kFrame = 1.0f / 64.0f;

fs::path Fixtures() {
    return fs::path(BR_FIXTURES_DIR) / "game" / "boot";
}

class BootSceneGameflowTest : public ::testing::Test {
protected:
    BootSceneGameflowTest() {
        world.AddSubsystem<engine::TweenSystem>(world);
        world.assets().AddRoot(Fixtures());
        world.SetBuildScenes({(Fixtures() / "boot_again.scene.json").string(),
                              (Fixtures() / "after_boot.scene.json").string()});
        world.sceneLoaded.Add([this](engine::Scene& scene, engine::LoadSceneMode) {
            loads.push_back(scene.name() + "@" + std::to_string(world.time().frameCount));
        });
        world.trace().SetCallback([this](const engine::Json& j) { trace.push_back(j); });
    }

    engine::Image* MakeLogo(engine::Transform* parent = nullptr) {
        return world.CreateObject("Logo", parent)->AddComponent<engine::Image>();
    }
    // The flow on an object that becomes active only once its settings are in place.
    BootSceneGameflow* MakeFlow(std::vector<engine::Image*> logos, int nextSceneIndex = 1) {
        auto* holder = world.CreateObject("BootFlow");
        holder->SetActive(false);
        auto* flow = holder->AddComponent<BootSceneGameflow>();
        for (auto* logo : logos) flow->logos.emplace_back(logo);
        flow->nextSceneIndex = nextSceneIndex;
        return flow;
    }
    void Start(BootSceneGameflow* flow) { flow->gameObject().SetActive(true); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(kFrame);
    }

    engine::World world;
    std::vector<std::string> loads;
    std::vector<engine::Json> trace;
};

struct TimingCase {
    const char* name;
    float fadeOutTime;
    bool withLogos;
    int loadFrame;  // the frame at whose end the next scene loads
};

class BootTiming : public BootSceneGameflowTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(BootTiming, TheNextSceneLoadsWhenTheFadeOutEnds) {
    const TimingCase c = GetParam();
    std::vector<engine::Image*> logos;
    if (c.withLogos) logos = {MakeLogo(), MakeLogo()};
    auto* flow = MakeFlow(logos);
    flow->fadeOutTime = c.fadeOutTime;
    Start(flow);
    Frames(c.loadFrame - 1);
    EXPECT_TRUE(loads.empty()) << loads.front();
    Frames(1);
    EXPECT_EQ(loads, (std::vector<std::string>{"after_boot@" + std::to_string(c.loadFrame)}));
}

INSTANTIATE_TEST_SUITE_P(Sequences, BootTiming,
                         ::testing::Values(TimingCase{"defaults", 0.5f, true, 128},        // 2 s
                                           TimingCase{"no_logos", 0.5f, false, 128},       // same timings
                                           TimingCase{"long_fade_out", 2.0f, true, 224}),  // 3.5 s
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BootSceneGameflowTest, LogosFadeInFromTransparentBlackStayWhiteAndFadeOut) {
    auto* a = MakeLogo();
    auto* b = MakeLogo();
    a->color = b->color = engine::Color(0.3f, 0.6f, 0.9f, 1);
    Start(MakeFlow({a, b}, 7));  // an index outside the list keeps the logos on screen
    const std::vector<std::pair<int, float>> samples = {
        {16, 0.5f},   // half way into the fade-in (ease in-out sine is 0.5 at half time)
        {32, 1.0f},   // opaque white
        {80, 1.0f},   // still waiting
        {112, 0.5f},  // half way out
        {128, 0.0f},  // transparent black
    };
    int done = 0;
    for (auto [frame, level] : samples) {
        Frames(frame - done);
        done = frame;
        for (auto* logo : {a, b})
            EXPECT_EQ(logo->GetColor(), engine::Color(level, level, level, level)) << "frame " << frame;
    }
}

TEST_F(BootSceneGameflowTest, EachLogoZoomsToTheMultiplierTimesItsScaleOverTheWholeSequence) {
    auto* parent = world.CreateObject("Scaled");
    parent->transform().SetLocalScale({2, 2, 2});
    auto* scaledParent = MakeLogo(&parent->transform());
    // A canvas scales itself to fit the screen; the logo grows by the multiplier within it.
    auto* canvasObject = world.CreateObject("Canvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
    canvas->scaleFactor = 0.5f;
    canvasObject->transform().SetLocalScale({0.5f, 0.5f, 1});
    auto* inCanvas = MakeLogo(&canvasObject->transform());
    auto* flow = MakeFlow({scaledParent, inCanvas}, 7);
    Start(flow);
    Frames(96);
    EXPECT_NE(scaledParent->transform().localScale(), engine::Vec3(2.5f)) << "the zoom lasts the whole 2 s";
    Frames(32);
    EXPECT_EQ(scaledParent->transform().localScale(), engine::Vec3(2.5f));
    EXPECT_EQ(scaledParent->transform().lossyScale(), engine::Vec3(5.0f));
    EXPECT_EQ(inCanvas->transform().localScale(), engine::Vec3(1.25f));
}

// One number out of range must not stop the game: the boot scene is reported and stays up.
TEST_F(BootSceneGameflowTest, AnIndexOutsideTheBuildListIsReportedAndTheBootSceneStays) {
    for (int index : {-1, 2}) {
        trace.clear();
        engine::Ref<engine::Image> logo(MakeLogo());
        Start(MakeFlow({logo.get()}, index));
        Frames(140);
        EXPECT_TRUE(loads.empty());
        EXPECT_TRUE(logo) << "the boot scene is still there";
        ASSERT_EQ(trace.size(), 1u) << index;
        EXPECT_EQ(trace[0].at("event"), "scene_load_refused");
        EXPECT_EQ(trace[0].at("buildIndex"), index);
    }
}

TEST_F(BootSceneGameflowTest, NamingItsOwnIndexRunsTheSequenceAgainAfterEachRun) {
    ASSERT_EQ(world.LoadSceneFileNow((Fixtures() / "boot_again.scene.json").string()), "");
    loads.clear();
    Frames(48 * 3);  // 0.75 s a run
    EXPECT_EQ(loads, (std::vector<std::string>{"boot_again@48", "boot_again@96", "boot_again@144"}));
}

}  // namespace
