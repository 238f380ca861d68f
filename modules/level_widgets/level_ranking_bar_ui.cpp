/*
 * Turns score changes into a slider position and a run of marker animations. Creation subscribes
 * to two events. The new-level event caches the level's ranking, sets the slider's maximum and
 * lays out the markers; the score event then moves the slider and advances through the markers.
 * The two handlers share the cached ranking and the index of the last marker triggered, so a score
 * that arrives before any level moves the slider and nothing else.
 */
#include "modules/level_widgets/level_ranking_bar_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "framework/core/game_instance.h"
#include "framework/debug/debug.h"
#include "modules/level/level_manager.h"
#include "modules/scoring/score_manager.h"

namespace Quorvix::Modules {

ENGINE_DEFINE_TYPE(LevelRankingBarUI, "LevelRankingBarUI") {
    type.Field("slider", &LevelRankingBarUI::slider)
        .Field("rankingElements", &LevelRankingBarUI::rankingElements);
}

namespace {
// The text form of an object in messages: its name and its type.
std::string TextOf(const engine::Component& component) {
    return component.gameObject().name() + " (" + component.GetType().Name() + ")";
}
}  // namespace

void LevelRankingBarUI::OnCreate() {
    if (!slider) slider.Reset(GetComponent<engine::Slider>());
    if (auto* s = slider.get())
        s->SetMinValue(0);
    else
        Debug::LogWarning("LevelRankingBarUI: no slider to show the score with.", this);
    // A missing manager is reported and leaves that half of the bar idle; the other subscription
    // is still made.
    if (auto* levels = Framework::GameInstance::GetManager<LevelManager>(true))
        levels->onNewLevelLoaded.Add(this, &LevelRankingBarUI::OnNewLevelLoaded);
    else
        Debug::LogWarning("LevelRankingBarUI: there is no LevelManager in this scene.", this);
    if (auto* score = Framework::GameInstance::GetManager<ScoreManager>(true))
        score->onScoreChanged.Add(this, &LevelRankingBarUI::OnScoreChanged);
    else
        Debug::LogWarning("LevelRankingBarUI: there is no ScoreManager in this scene.", this);
}

void LevelRankingBarUI::OnNewLevelLoaded(LevelManager& manager) {
    Level* level = manager.CurrentLevel();
    currentRanking.Reset(level ? level->Ranking() : nullptr);
    Debug::Assert(currentRanking.get() != nullptr,
                  "Missing LevelRanking component on level " + (level ? TextOf(*level) : std::string("null")),
                  this);
    // Index 0 counts marker 0 as already triggered, so the score scan starts at marker 1.
    lastTriggeredRankingBarElementIndex = 0;
    LevelRanking* ranking = currentRanking.get();
    if (!ranking) return;  // reported above; the markers keep their last placement
    if (auto* s = slider.get()) s->SetMaxValue(ranking->MaxValue());
    const auto& thresholds = ranking->RankingValues();
    for (size_t i = 0; i < rankingElements.size(); ++i) {
        LevelRankingBarElementUI* marker = rankingElements[i].get();
        if (!marker) continue;
        // Runs for surplus markers too, before they are hidden, so none keeps an animation state
        // from the previous level.
        marker->ResetState();
        if (i < thresholds.size()) {
            marker->gameObject().SetActive(true);
            marker->SetPositionAtRatio(ranking->GetRatioFromValue(thresholds[i]));
        } else {
            marker->gameObject().SetActive(false);
        }
    }
}

// The scan resumes after the last marker triggered. With thresholds 0, 10, 20 and 30 and index 0,
// a score of 25 plays markers 1 and 2 and stops at 3. If the score drops to 5 and climbs back to
// 25, nothing replays, because the scan now starts at 3.
void LevelRankingBarUI::OnScoreChanged(ScoreManager& scoreManager) {
    const float score = scoreManager.CurrentScore();
    if (auto* s = slider.get()) s->SetValue(score);
    LevelRanking* ranking = currentRanking.get();
    if (!ranking) return;
    const auto& thresholds = ranking->RankingValues();
    // Markers past the thresholds are hidden, but a marker shown again by someone else must not
    // read past the list.
    for (size_t i = static_cast<size_t>(lastTriggeredRankingBarElementIndex) + 1;
         i < rankingElements.size() && i < thresholds.size(); ++i) {
        LevelRankingBarElementUI* marker = rankingElements[i].get();
        // Breaking here keeps the markers in order and relies on thresholds that ascend: the first
        // one above the score ends the search.
        if (!marker || !marker->gameObject().activeInHierarchy() || score < thresholds[i]) break;
        lastTriggeredRankingBarElementIndex = static_cast<int32_t>(i);
        marker->PlayGetAnimation();
    }
}

}  // namespace Quorvix::Modules
