/*
 * Connects the base screen's fading to the bar and the content's graphics. Creation records each
 * graphic's own opacity, every background alpha update rescales from those records, and hiding
 * switches the content off and empties the bar. Progress reports go through a clamp and a running
 * maximum before they reach the slider.
 */
#include "game/loading/progress_bar_loading_screen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"

ENGINE_DEFINE_TYPE(ProgressBarLoadingScreen, "ProgressBarLoadingScreen") {
    type.Field("progressBar", &ProgressBarLoadingScreen::progressBar)
        .Field("content", &ProgressBarLoadingScreen::content);
}

void ProgressBarLoadingScreen::OnCreate() {
    if (content) {
        // Recorded before the base OnCreate runs, so the stored opacities are the ones from scene
        // data and not already faded values.
        for (auto* graphic : content->GetComponentsInChildren<engine::Graphic>(true))
            contentGraphics.push_back({engine::Ref<engine::Graphic>(graphic), graphic->GetColor().a});
        content->SetActive(false);
    }
    LoadingScreenManager::OnCreate();
    onHidden.Add(this, &ProgressBarLoadingScreen::OnScreenHidden);
    ShowProgress(0);
}

void ProgressBarLoadingScreen::Show() {
    if (content) content->SetActive(true);
    LoadingScreenManager::Show();
}

void ProgressBarLoadingScreen::SetProgress(float progress) {
    // Positive infinity would clamp to 1 and hold the bar full until the screen is hidden.
    if (!std::isfinite(progress)) return;
    // After 0.7, a report of 0.4 leaves 0.7 and a report of 1.3 counts as 1.
    ShowProgress(std::max(shownProgress, std::clamp(progress, 0.0f, 1.0f)));
}

void ProgressBarLoadingScreen::UpdateBackgroundAlpha(float newAlpha) {
    LoadingScreenManager::UpdateBackgroundAlpha(newAlpha);
    for (const auto& faded : contentGraphics) {
        if (!faded.graphic) continue;
        engine::Color color = faded.graphic->GetColor();
        // Scaled from the recorded opacity, not the current one, so updates do not compound: 0.5
        // at a newAlpha of 0.5 gives 0.25 however often it is applied.
        color.a = faded.alpha * newAlpha;
        faded.graphic->SetColor(color);
    }
}

void ProgressBarLoadingScreen::OnScreenHidden() {
    if (content) content->SetActive(false);
    ShowProgress(0);
}

void ProgressBarLoadingScreen::ShowProgress(float progress) {
    shownProgress = progress;
    if (progressBar) progressBar->SetNormalizedValue(progress);
}
