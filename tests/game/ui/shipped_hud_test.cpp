// The playing panel of the shipped game scene: its intro plays once and leaves the panel in place,
// and the ranking markers sit where the bar's fill reaches their thresholds.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "framework/core/game_instance.h"
#include "modules/level/level.h"
#include "modules/level/level_manager.h"
#include "modules/level/level_ranking.h"
#include "support/shipped_game_scene.h"

namespace {

class ShippedHud : public test_support::ShippedGameScene<> {
protected:
    void SetUp() override {
        // The subsystems go in before the scene loads. LoadGameScene answers with a text, and an
        // empty one means success; a failed ASSERT here keeps the test body from running without
        // its scene.
        InstallSubsystems();
        ASSERT_EQ(LoadGameScene(), "");
        Frames(2);
    }
    engine::RectTransform& Rect(const std::string& path) {
        return *UiObject(path).GetComponent<engine::RectTransform>();
    }
    // The x of a rectangle's centre in world (canvas) space.
    float CentreX(engine::RectTransform& rect) {
        // Corners 0 and 2 are diagonal opposites, so the mean of their x values is the centre
        // wherever the rectangle's pivot lies.
        engine::Vec3 corners[4];
        rect.GetWorldCorners(corners);
        return (corners[0].x + corners[2].x) / 2;
    }
};

TEST_F(ShippedHud, ThePlayingPanelsIntroPlaysOnceAndItsElementsStayPut) {
    Tap();
    Frames(40);  // the intro takes 0.35 s
    engine::RectTransform& top = Rect("PlayingPanel/Top");
    const engine::Vec3 settled = top.GetAnchoredPosition3D();
    EXPECT_EQ(settled, engine::Vec3(0, 0, 0)) << "the intro ends where the panel belongs";
    // The checks fall 53, 66, 79, 92, 105 and 118 frames after the tap, so an intro that looped or
    // restarted could be caught in mid-move.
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
    // Markers are looked up by number below, so the count is fixed at three: threshold 0 pairs
    // with Marker1 and threshold 2 with Marker3.
    ASSERT_EQ(thresholds.size(), 3u);
    for (size_t i = 0; i < thresholds.size(); ++i) {
        slider->SetValue(thresholds[i]);
        // A frame passes before the corners are read, so the fill is measured after the update
        // that follows the new value.
        Frames(1);
        engine::Vec3 corners[4];
        fill.GetWorldCorners(corners);
        const float fillEnd = corners[2].x;
        engine::RectTransform& marker = Rect("PlayingPanel/Top/Ranking/Marker" + std::to_string(i + 1));
        EXPECT_NEAR(CentreX(marker), fillEnd, 1.0f) << "marker " << i + 1 << " at " << thresholds[i];
    }
}

}  // namespace
