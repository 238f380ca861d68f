/*
 * Keeps a score label in step with the ScoreManager by listening to its change event. The
 * subscription is made once, on creation, so without a manager at that moment the label is never
 * written from here.
 */
#include "modules/scoring/score_ui.h"

#include <cmath>
#include <cstdio>

#include "engine/core/type_builder.h"
#include "engine/ui/text.h"
#include "framework/core/game_instance.h"
#include "framework/debug/debug.h"
#include "framework/ui_animation/ui_animation_group.h"
#include "modules/scoring/score_manager.h"

namespace Quorvix::Modules {

ENGINE_DEFINE_TYPE(ScoreUI, "ScoreUI") {
    type.Field("text", &ScoreUI::text).Field("onGainedScoreAnimation", &ScoreUI::onGainedScoreAnimation);
}

// For example 2.5 gives "2", 3.5 gives "4" and -0.4 gives "0".
std::string ScoreUI::FormatScore(float score) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    double rounded = std::nearbyint(static_cast<double>(score));
    if (rounded == 0) return "0";  // no "-0" for small negative scores
    // The largest float has 39 digits before the point, so with a sign and the terminator it needs
    // 41 characters.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
    return buffer;
}

void ScoreUI::OnCreate() {
    auto* manager = Framework::GameInstance::GetManager<ScoreManager>(true);
    if (!manager) {
        Debug::LogError("ScoreUI: there is no ScoreManager in this scene; the score is not shown.", this);
        return;
    }
    manager->onScoreChanged.Add(this, &ScoreUI::OnScoreChanged);
}

void ScoreUI::OnScoreChanged(ScoreManager& scoreManager) {
    if (auto* label = text.get()) label->SetText(FormatScore(scoreManager.CurrentScore()));
    // During a burst of changes the label follows each one, while a running animation is left to
    // finish instead of restarting.
    if (auto* animation = onGainedScoreAnimation.get(); animation && !animation->IsPlayingAnimation())
        animation->PlayAnimation();
}

}  // namespace Quorvix::Modules
