// The game's loading screen: the fading cover of every scene change, with a progress bar (and
// whatever else sits under `content`: a label, a logo) that fades in and out with it.
//
// The bar shows the highest progress reported since the screen was last hidden, so it never
// goes back while it is up, even when reports repeat or arrive out of order, or a second scene
// change starts during a load. Once the screen is hidden the bar starts again from empty.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "framework/loading/loading_screen_manager.h"

class ProgressBarLoadingScreen : public Quorvix::Framework::LoadingScreenManager {
    ENGINE_OBJECT(ProgressBarLoadingScreen, Quorvix::Framework::LoadingScreenManager)

    void Show() override;
    void SetProgress(float progress) override;
    // The progress the bar shows, 0 to 1.
    float ShownProgress() const { return shownProgress; }

    // Filled from 0 to 1 with the progress; optional.
    engine::Ref<engine::Slider> progressBar;
    // Active only while the screen is up; its graphics fade with the background. Optional.
    engine::Ref<engine::GameObject> content;

protected:
    void OnCreate() override;
    void UpdateBackgroundAlpha(float newAlpha) override;

private:
    struct FadedGraphic {
        engine::Ref<engine::Graphic> graphic;
        float alpha;  // its opacity in scene data, reached when the screen is opaque
    };

    void OnScreenHidden();
    void ShowProgress(float progress);

    float shownProgress = 0;
    std::vector<FadedGraphic> contentGraphics;
};
