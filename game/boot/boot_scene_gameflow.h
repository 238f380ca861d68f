// Drives the boot scene, the scene the application starts with: its logos fade in from
// transparent black to full colour while they slowly zoom, stay a moment, fade out, and then the
// next scene (the game scene) is loaded by its build index, directly, without the loading screen.
// It needs no input and cannot be skipped.
//
// With the defaults: fade-in 0 to 0.5 s, opaque to 1.5 s, fade-out to 2 s, next scene at 2 s; the
// zoom covers the whole 2 s. Every timing runs on the game clock.
#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/ui/graphic.h"

class BootSceneGameflow : public engine::Component {
    ENGINE_OBJECT(BootSceneGameflow, engine::Component)

    // The logos to animate, any number.
    std::vector<engine::Ref<engine::Image>> logos;
    // Seconds.
    float fadeInTime = 0.5f;
    engine::Ease fadeInTweenType = engine::Ease::InOutSine;
    float delayBeforeFadeOut = 1;
    float fadeOutTime = 0.5f;
    engine::Ease fadeOutTweenType = engine::Ease::InOutSine;
    // How much each logo grows over the whole sequence: its scale on creation (within its canvas,
    // when it has one) times this.
    float scaleMultiplier = 1.25f;
    engine::Ease zoomTweenType = engine::Ease::Spring;
    // Build index of the scene loaded at the end.
    int nextSceneIndex = 0;

protected:
    void OnCreate() override;

private:
    void FadeIn();
    void FadeOutAfterDelay();
    void FadeOut();
    void GoToNextScene();
    void UpdateColor(const engine::Color& newColor);
};
