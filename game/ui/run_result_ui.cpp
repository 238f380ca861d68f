/*
 * Fills in the win panel from the current score and the current level's ranking each time the
 * component is enabled. Missing managers, level or ranking do not stop it: the score falls back to
 * 0 and the stars to none earned.
 */
#include "game/ui/run_result_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "framework/core/game_instance.h"
#include "modules/level/level.h"
#include "modules/level/level_manager.h"
#include "modules/level/level_ranking.h"
#include "modules/scoring/score_manager.h"
#include "modules/scoring/score_ui.h"

using Quorvix::Framework::GameInstance;

ENGINE_DEFINE_TYPE(RunResultUI, "RunResultUI") {
    type.Field("scoreText", &RunResultUI::scoreText)
        .Field("scorePrefix", &RunResultUI::scorePrefix)
        .Field("stars", &RunResultUI::stars)
        .Field("earnedColor", &RunResultUI::earnedColor)
        .Field("missedColor", &RunResultUI::missedColor);
}

// Counting stops at the first threshold not reached, which is why the list must ascend. With
// thresholds 10, 20 and 30, a score of 20 earns 2 stars, since an equal score counts.
int RunResultUI::StarsEarned(float score, const std::vector<float>& thresholds) {
    int earned = 0;
    for (float threshold : thresholds) {
        if (score < threshold) break;
        ++earned;
    }
    return earned;
}

void RunResultUI::OnEnable() {
    auto* scores = GameInstance::GetManager<Quorvix::Modules::ScoreManager>(true);
    const float score = scores ? scores->CurrentScore() : 0.0f;
    if (auto* text = scoreText.get())
        text->SetText(scorePrefix + Quorvix::Modules::ScoreUI::FormatScore(score));
    auto* levels = GameInstance::GetManager<Quorvix::Modules::LevelManager>(true);
    auto* level = levels ? levels->CurrentLevel() : nullptr;
    auto* ranking = level ? level->Ranking() : nullptr;
    const int earned = ranking ? StarsEarned(score, ranking->RankingValues()) : 0;
    // Every star is coloured on each pass, so none keeps its colour from an earlier run. An earned
    // count above the number of stars has no further effect.
    for (size_t i = 0; i < stars.size(); ++i)
        if (auto* star = stars[i].get())
            star->SetColor(static_cast<int>(i) < earned ? earnedColor : missedColor);
}
