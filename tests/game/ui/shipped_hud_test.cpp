// The playing panel of the shipped game scene: its intro plays once and leaves the panel in place,
// and the ranking markers sit where the bar's fill reaches their thresholds.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/input/input.h"
#include "engine/setup/standard_subsystems.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "framework/core/game_instance.h"
#include "modules/level/level.h"
#include "modules/level/level_manager.h"
#include "modules/level/level_ranking.h"

namespace {

namespace fs = std::filesystem;

class ShippedHud : public testing::Test {
protected:
    void SetUp() override {
        dataDir = fs::temp_directory_path() / ("shipped-hud-" + std::to_string(::getpid()));
        engine::SubsystemOptions options;
        options.dataDir = dataDir.string();
        engine::InstallStandardSubsystems(world, options);
        world.assets().AddRoot((fs::path(BR_SOURCE_DIR) / "assets").string());
        ASSERT_EQ(world.LoadSceneFileNow("scenes/game.scene.json"), "");
        Frames(2);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dataDir, ignored);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(1 / 60.f);
    }
    void Tap() {
        auto* input = world.Get<engine::Input>();
        input->PushContact(engine::ContactAction::Down, engine::ContactSource::Mouse(),
                           engine::Vec2(270, 600));
        Frames(1);
        input->PushContact(engine::ContactAction::Up, engine::ContactSource::Mouse());
        Frames(1);
    }
    engine::RectTransform& Rect(const std::string& path) {
        for (auto* root : world.activeScene().GetRootGameObjects()) {
            if (root->name() != "UI") continue;
            if (auto* t = root->transform().Find(path))
                return *t->gameObject().GetComponent<engine::RectTransform>();
        }
        throw std::runtime_error("no UI element " + path);
    }
    // The x of a rectangle's centre in world (canvas) space.
    float CentreX(engine::RectTransform& rect) {
        engine::Vec3 corners[4];
        rect.GetWorldCorners(corners);
        return (corners[0].x + corners[2].x) / 2;
    }

    fs::path dataDir;
    engine::World world;
};

TEST_F(ShippedHud, ThePlayingPanelsIntroPlaysOnceAndItsElementsStayPut) {
    Tap();
    Frames(40);  // the intro takes 0.35 s
    engine::RectTransform& top = Rect("PlayingPanel/Top");
    const engine::Vec3 settled = top.GetAnchoredPosition3D();
    EXPECT_EQ(settled, engine::Vec3(0, 0, 0)) << "the intro ends where the panel belongs";
    for (int check = 0; check < 6; ++check) {
        Frames(13);
        EXPECT_EQ(top.GetAnchoredPosition3D(), settled)
            << "moved again " << 40 + 13 * (check + 1) << " frames in";
    }
}

TEST_F(ShippedHud, EachRankingMarkerSitsWhereTheFillReachesItsThreshold) {
    auto* levels = Quorvix::Framework::GameInstance::GetManager<Quorvix::Modules::LevelManager>(true);
    ASSERT_NE(levels, nullptr);
    ASSERT_NE(levels->CurrentLevel(), nullptr);
    auto* ranking = levels->CurrentLevel()->Ranking();
    ASSERT_NE(ranking, nullptr);
    auto* slider = Rect("PlayingPanel/Top/Ranking").GetComponent<engine::Slider>();
    ASSERT_NE(slider, nullptr);
    engine::RectTransform& fill = Rect("PlayingPanel/Top/Ranking/FillArea/Fill");
    Tap();
    Frames(40);
    const auto& thresholds = ranking->RankingValues();
    ASSERT_EQ(thresholds.size(), 3u);
    for (size_t i = 0; i < thresholds.size(); ++i) {
        slider->SetValue(thresholds[i]);
        Frames(1);
        engine::Vec3 corners[4];
        fill.GetWorldCorners(corners);
        const float fillEnd = corners[2].x;
        engine::RectTransform& marker = Rect("PlayingPanel/Top/Ranking/Marker" + std::to_string(i + 1));
        EXPECT_NEAR(CentreX(marker), fillEnd, 1.0f) << "marker " << i + 1 << " at " << thresholds[i];
    }
}

}  // namespace
