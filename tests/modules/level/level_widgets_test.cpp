/*
 * Runs the level widgets, namely a ranking bar with its markers, a progression bar and a level
 * label, against a real level manager and score manager. SetUp starts the gameflow first; a test
 * then builds its widgets in code, loads levels and sets scores or progress, and reads back slider
 * values, marker positions, playing animations and label text. Finished marker animations are
 * gathered in one list in the order they complete. Building a widget before or after a load
 * matters: the label misses earlier loads, while the progression bar catches up on a later frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/data/template.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "framework/debug/debug.h"
#include "framework/ui_animation/ui_animation_group.h"
#include "framework/ui_animation/ui_delayed_call.h"
#include "modules/level/level_manager.h"
#include "modules/level/level_progression.h"
#include "modules/level/level_ranking.h"
#include "modules/level_widgets/level_progression_bar_ui.h"
#include "modules/level_widgets/level_ranking_bar_element_ui.h"
#include "modules/level_widgets/level_ranking_bar_ui.h"
#include "modules/level_widgets/level_text_ui.h"
#include "modules/scoring/score_manager.h"
#include "modules/support/scene_fixture.h"

using namespace Quorvix::Modules;
using Quorvix::Debug;
using Quorvix::Framework::UI_DelayedCall;
using Quorvix::Framework::UIAnimationGroup;

namespace {

// A level template with this index; `ranking` adds a LevelRanking, `progression` a LevelProgression.
engine::TemplateRef LevelTemplate(int index, std::vector<float> ranking, bool progression = true) {
    engine::Json components = {{{"type", "Level"}, {"levelIndex", index}}};
    if (progression) components.push_back({{"type", "LevelProgression"}});
    // An empty list means that the component is left out altogether; it does not make a ranking
    // without thresholds.
    if (!ranking.empty()) components.push_back({{"type", "LevelRanking"}, {"rankingValues", ranking}});
    engine::Json root = {{"name", "Level" + std::to_string(index)}, {"components", components}};
    return std::make_shared<engine::Template>("level" + std::to_string(index) + ".template.json", root);
}

// A scene with a level manager (levels 0: [0, 10, 20], 1: [0, 8], 2: none and no progression) and a
// score manager; widgets are added per test.
class LevelWidgetsTest : public testing::Test, public modules_testing::SceneFixture {
protected:
    void SetUp() override {
        world.AddSubsystem<engine::TweenSystem>(world);
        levels = AddManager<LevelManager>();
        // Each template's index matches its position in the list, so LoadLevel(1) gives the level
        // whose own index is 1.
        levels->levelPrefabs = {LevelTemplate(0, {0, 10, 20}), LevelTemplate(1, {0, 8}),
                                LevelTemplate(2, {}, false)};
        score = AddManager<ScoreManager>();
        StartGameflow();
    }

    // A 400-unit-wide bar with `markers` 20-unit-wide markers centred on it, each with a
    // half-second get animation.
    LevelRankingBarUI* MakeRankingBar(int markers) {
        auto* bar = world.CreateObject("RankingBar");
        // The bar stays inactive until its slider and markers are attached, so its creation hooks
        // find them complete.
        bar->SetActive(false);
        bar->AddComponent<engine::RectTransform>()->sizeDelta = {400, 20};
        bar->AddComponent<engine::Slider>();
        auto* ui = bar->AddComponent<LevelRankingBarUI>();
        for (int i = 0; i < markers; ++i) {
            auto* go = world.CreateObject("Marker" + std::to_string(i), &bar->transform());
            go->AddComponent<engine::RectTransform>()->sizeDelta = {20, 20};
            auto* wait = go->AddComponent<UI_DelayedCall>();
            // The waits of 40 frames in the tests have to outlast this delay.
            wait->delay = 0.5f;
            auto* group = go->AddComponent<UIAnimationGroup>();
            group->animations.emplace_back(wait);
            // Runs on natural completion and also when a reset cancels the animation with
            // completion; i is copied, so each marker reports its own number.
            group->AddOnComplete(UIAnimationGroup::PlainCallback([this, i] { completed.push_back(i); }));
            auto* marker = go->AddComponent<LevelRankingBarElementUI>();
            marker->getAnimation = group;
            ui->rankingElements.emplace_back(marker);
        }
        bar->SetActive(true);
        return ui;
    }
    LevelRankingBarElementUI* Marker(LevelRankingBarUI* bar, size_t i) const {
        return bar->rankingElements[i].get();
    }
    // Lists markers by their position in the bar's list, not by when they started, so the order of
    // playing can only be seen in completed.
    std::vector<int> Playing(LevelRankingBarUI* bar) const {
        std::vector<int> out;
        for (size_t i = 0; i < bar->rankingElements.size(); ++i)
            if (Marker(bar, i)->getAnimation->IsPlayingAnimation()) out.push_back(static_cast<int>(i));
        return out;
    }
    float MarkerX(LevelRankingBarUI* bar, size_t i) const {
        return Marker(bar, i)->Transform()->GetAnchoredPosition().x;
    }

    LevelManager* levels = nullptr;
    ScoreManager* score = nullptr;
    std::vector<int> completed;
};

}  // namespace

// --- Ranking bar ---------------------------------------------------------------------------------

TEST_F(LevelWidgetsTest, MarkersArePlacedAtTheirThresholdsRatios) {
    auto* bar = MakeRankingBar(3);
    levels->LoadLevel(0);
    EXPECT_EQ(bar->CurrentRanking(), levels->CurrentLevel()->Ranking());
    // (400 - 20) x (ratio - 0.5) for ratios 0, 0.5 and 1.
    EXPECT_FLOAT_EQ(MarkerX(bar, 0), -190);
    EXPECT_FLOAT_EQ(MarkerX(bar, 1), 0);
    EXPECT_FLOAT_EQ(MarkerX(bar, 2), 190);
    EXPECT_EQ(Marker(bar, 1)->Transform()->GetAnchoredPosition().y, 0);
    // The slider runs up to the last threshold, so a score can be given to it as it is.
    EXPECT_EQ(bar->slider->maxValue, 20);
}

TEST_F(LevelWidgetsTest, EachMarkerPlaysOnceWhenItsThresholdIsReachedAndMarkerZeroNever) {
    auto* bar = MakeRankingBar(3);
    levels->LoadLevel(0);
    // Marker 1 needs 10, so at 5 only marker 0's threshold of 0 has been passed.
    score->SetCurrentScore(5);
    EXPECT_TRUE(Playing(bar).empty()) << "marker 0 (threshold 0) never plays";
    score->SetCurrentScore(15);
    EXPECT_EQ(Playing(bar), std::vector<int>{1});
    EXPECT_EQ(bar->LastTriggeredRankingBarElementIndex(), 1);
    EXPECT_FLOAT_EQ(bar->slider->GetValue(), 15);
    Frames(40);
    EXPECT_EQ(completed, std::vector<int>{1});
    // Both scores lie above 10 and below 20, so going down and up again between thresholds must
    // not start marker 1 a second time.
    score->SetCurrentScore(12);
    score->SetCurrentScore(19);
    EXPECT_TRUE(Playing(bar).empty()) << "a threshold already reached does not play again";
    score->SetCurrentScore(20);
    EXPECT_EQ(Playing(bar), std::vector<int>{2});
}

TEST_F(LevelWidgetsTest, AJumpPastTwoThresholdsPlaysBothInOrder) {
    auto* bar = MakeRankingBar(3);
    levels->LoadLevel(0);
    // One change passes both 10 and 20. Handling only the next threshold would leave marker 2
    // waiting for another score.
    score->SetCurrentScore(25);
    EXPECT_EQ(Playing(bar), (std::vector<int>{1, 2}));
    EXPECT_EQ(bar->LastTriggeredRankingBarElementIndex(), 2);
    Frames(40);
    EXPECT_EQ(completed, (std::vector<int>{1, 2})) << "played in order, so they complete in order";
}

TEST_F(LevelWidgetsTest, ExtraMarkersAreHiddenAndExtraThresholdsHaveNone) {
    auto* bar = MakeRankingBar(3);
    levels->LoadLevel(1);  // thresholds [0, 8]
    EXPECT_TRUE(Marker(bar, 1)->gameObject().activeSelf());
    EXPECT_FALSE(Marker(bar, 2)->gameObject().activeSelf());
    // With 8 as the last threshold, marker 1 has a ratio of 1: 380 x 0.5 = 190.
    EXPECT_FLOAT_EQ(MarkerX(bar, 1), 190);
    score->SetCurrentScore(100);
    EXPECT_EQ(Playing(bar), std::vector<int>{1}) << "a hidden marker does not play";

    auto* fewer = MakeRankingBar(2);
    levels->LoadLevel(0);  // three thresholds, two markers
    score->SetCurrentScore(100);
    EXPECT_EQ(Playing(fewer), std::vector<int>{1});
    EXPECT_TRUE(Marker(bar, 2)->gameObject().activeSelf()) << "the first bar shows its third marker again";
}

TEST_F(LevelWidgetsTest, ALevelLoadResetsTheMarkersAndTheCounter) {
    auto* bar = MakeRankingBar(3);
    levels->LoadLevel(0);
    score->SetCurrentScore(15);
    ASSERT_EQ(Playing(bar), std::vector<int>{1});
    // No frame has passed since marker 1 started, so its completion can only come from the cancel
    // that the reload makes.
    levels->ReloadLevel(false);
    EXPECT_EQ(completed, std::vector<int>{1}) << "the reset cancels with completion";
    EXPECT_TRUE(Playing(bar).empty());
    EXPECT_EQ(bar->LastTriggeredRankingBarElementIndex(), 0);
    // Without the counter going back to 0, the new level would treat threshold 1 as already
    // reached.
    score->SetCurrentScore(10);
    EXPECT_EQ(Playing(bar), std::vector<int>{1}) << "the new level plays its markers again";
}

TEST_F(LevelWidgetsTest, ALevelWithoutRankingIsReportedAndScoresStillMoveTheSlider) {
    auto* bar = MakeRankingBar(3);
    // Level 0 goes first so that there is a ranking for the next load to clear.
    levels->LoadLevel(0);
    Debug::ScopedCapture capture(Debug::Assertions::Expected);
    levels->LoadLevel(2);
    ASSERT_EQ(capture.Messages(Debug::Severity::Assert),
              std::vector<std::string>{"Missing LevelRanking component on level Level2 (Level)"});
    EXPECT_EQ(bar->CurrentRanking(), nullptr);
    score->SetCurrentScore(15);
    EXPECT_FLOAT_EQ(bar->slider->GetValue(), 15);
    EXPECT_TRUE(Playing(bar).empty());
}

// --- Marker --------------------------------------------------------------------------------------

TEST_F(LevelWidgetsTest, AMarkerPositionIsUnclampedAndARatioOutsideIsReported) {
    auto* bar = MakeRankingBar(1);
    Debug::ScopedCapture capture(Debug::Assertions::Expected);
    Marker(bar, 0)->SetPositionAtRatio(0.25f);
    EXPECT_FLOAT_EQ(MarkerX(bar, 0), -95);
    EXPECT_TRUE(capture.Reports().empty());
    // The position is applied even when the ratio is reported: 380 x (1.5 - 0.5) = 380, well past
    // the end of the bar.
    Marker(bar, 0)->SetPositionAtRatio(1.5f);
    EXPECT_FLOAT_EQ(MarkerX(bar, 0), 380);
    EXPECT_EQ(capture.Messages(Debug::Severity::Assert),
              std::vector<std::string>{"Provided ratio must be between 0 and 1."});
}

TEST_F(LevelWidgetsTest, AMarkerWithoutAnimationOrRectangleIsSkippedAndReported) {
    // The marker lacks both its animation and its rectangle. Calls on it must return without
    // failing, and Validate counts one problem for each gap.
    auto* marker = world.CreateObject("Bare")->AddComponent<LevelRankingBarElementUI>();
    Debug::ScopedCapture capture;
    marker->ResetState();
    marker->PlayGetAnimation();
    marker->SetPositionAtRatio(0.5f);
    EXPECT_EQ(capture.Messages(Debug::Severity::Warning).size(), 2u);
    engine::ValidationReport report;
    marker->Validate(report);
    EXPECT_EQ(report.Problems().size(), 2u);
}

// --- Progression bar -----------------------------------------------------------------------------

TEST_F(LevelWidgetsTest, TheProgressionBarFollowsTheLevelInPlay) {
    auto* go = world.CreateObject("Progress");
    auto* slider = go->AddComponent<engine::Slider>();
    // Set to 5 so that the bar's change to 1 can be seen; progression values run from 0 to 1.
    slider->maxValue = 5;
    auto* bar = go->AddComponent<LevelProgressionBarUI>();
    EXPECT_EQ(bar->slider.get(), slider) << "left empty, it takes the slider beside it";
    EXPECT_EQ(slider->maxValue, 1);

    levels->LoadLevel(0);
    levels->CurrentLevel()->Progression()->SetValue(0.4f);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.4f);
    levels->ReloadLevel(false);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0) << "the new copy starts at 0";
    // The reload made a new progression object, so this only reaches the slider if the bar has
    // bound itself again.
    levels->CurrentLevel()->Progression()->SetValue(0.7f);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.7f);
}

TEST_F(LevelWidgetsTest, AProgressionBarMadeAfterTheLoadBindsOnItsNextFrame) {
    Frames(1);  // no level yet: an unbound bar keeps looking without complaint
    levels->LoadLevel(0);
    levels->CurrentLevel()->Progression()->SetValue(0.3f);
    // The variable bar holds the slider here; the widget is added on the next line and drives the
    // slider beside it.
    auto* bar = world.CreateObject("Progress")->AddComponent<engine::Slider>();
    bar->gameObject().AddComponent<LevelProgressionBarUI>();
    EXPECT_FLOAT_EQ(bar->GetValue(), 0);
    Frames(1);
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.3f);
    // Once bound, the bar is told of changes at once, so no frame is needed before the check.
    levels->CurrentLevel()->Progression()->SetValue(0.6f);
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.6f);
}

TEST_F(LevelWidgetsTest, ALevelWithoutProgressionIsReported) {
    auto* slider = world.CreateObject("Progress")->AddComponent<engine::Slider>();
    slider->gameObject().AddComponent<LevelProgressionBarUI>();
    Debug::ScopedCapture capture(Debug::Assertions::Expected);
    levels->LoadLevel(2);
    // Two frames give the bar time to repeat its search, so a report made on every try would be
    // counted more than once.
    Frames(2);
    const auto asserts = capture.Messages(Debug::Severity::Assert);
    EXPECT_EQ(
        std::count(asserts.begin(), asserts.end(),
                   "LevelProgressionBarUI can't bind to the level progression since it doesn't have any. "
                   "Add a LevelProgression component to the level."),
        1)
        << "reported once, not every frame";
}

// --- Level label ---------------------------------------------------------------------------------

TEST_F(LevelWidgetsTest, TheLevelLabelShowsLevelAndTheNumberFromOne) {
    auto* text = world.CreateObject("Label")->AddComponent<engine::Text>();
    text->SetText("before");
    auto* label = text->gameObject().AddComponent<LevelTextUI>();
    EXPECT_EQ(label->textMesh.get(), text);
    EXPECT_EQ(text->GetText(), "before");
    // The label starts counting at 1 while levels count from 0: index 2 shows as Level 3.
    for (int index : {0, 1, 2}) {
        levels->LoadLevel(index);
        EXPECT_EQ(text->GetText(), "Level " + std::to_string(index + 1));
    }
}

TEST_F(LevelWidgetsTest, TheLevelLabelOnlyLearnsOfLevelsLoadedAfterItsCreation) {
    // Loaded before the label exists, and the label does not look for a current level later, so
    // its text stays empty even after two frames.
    levels->LoadLevel(1);
    auto* text = world.CreateObject("Label")->AddComponent<engine::Text>();
    text->gameObject().AddComponent<LevelTextUI>();
    Frames(2);
    EXPECT_EQ(text->GetText(), "");
}
