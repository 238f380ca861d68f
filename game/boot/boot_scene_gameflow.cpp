/*
 * Runs the logo sequence as a chain in which each step starts the next from its completion
 * callback: fade in, wait, fade out, load. Creation starts the chain, and the zoom runs beside it
 * without driving it. No per-frame code watches the progress, so a step that cannot start its
 * tween ends the sequence there.
 */
#include "game/boot/boot_scene_gameflow.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas.h"

ENGINE_DEFINE_TYPE(BootSceneGameflow, "BootSceneGameflow") {
    type.Field("logos", &BootSceneGameflow::logos)
        .Field("fadeInTime", &BootSceneGameflow::fadeInTime)
        .Field("fadeInTweenType", &BootSceneGameflow::fadeInTweenType)
        .Field("delayBeforeFadeOut", &BootSceneGameflow::delayBeforeFadeOut)
        .Field("fadeOutTime", &BootSceneGameflow::fadeOutTime)
        .Field("fadeOutTweenType", &BootSceneGameflow::fadeOutTweenType)
        .Field("scaleMultiplier", &BootSceneGameflow::scaleMultiplier)
        .Field("zoomTweenType", &BootSceneGameflow::zoomTweenType)
        .Field("nextSceneIndex", &BootSceneGameflow::nextSceneIndex);
}

namespace {
constexpr engine::Color kTransparentBlack{0, 0, 0, 0};
constexpr engine::Color kOpaqueWhite{1, 1, 1, 1};

// The scale a logo is seen at within its canvas. A canvas scales itself to fit the screen (0.5 on
// a 540-pixel-wide screen for a 1080 reference), and counting that in would make the logos shrink
// on small screens and balloon on large ones instead of growing by the multiplier.
engine::Vec3 ScaleInCanvas(const engine::Transform& t) {
    engine::Vec3 scale = t.lossyScale();
    const engine::Transform* parent = t.parent();
    // The search starts at the logo's parent, so a logo without a parent keeps its plain world
    // scale.
    auto* canvas = parent ? parent->gameObject().GetComponentInParent<engine::Canvas>(true) : nullptr;
    if (!canvas) return scale;
    const engine::Vec3 canvasScale = canvas->transform().lossyScale();
    // An axis on which the canvas has scale 0 stays undivided. Otherwise a world scale of 0.5 in a
    // canvas of 0.5 gives 1, and the default zoom then aims at 1.25 instead of 0.625.
    for (int axis = 0; axis < 3; ++axis)
        if (canvasScale[axis] != 0) scale[axis] /= canvasScale[axis];
    return scale;
}
}  // namespace

void BootSceneGameflow::OnCreate() {
    FadeIn();
}

void BootSceneGameflow::FadeIn() {
    auto* tweens = world().Get<engine::TweenSystem>();
    if (!tweens) {
        engine::log::Error("BootSceneGameflow: the world has no tween system; the boot scene cannot go on");
        return;
    }
    // The callbacks hold a raw this, so they must not run after the component is gone.
    tweens->Value(kTransparentBlack, kOpaqueWhite, fadeInTime, [this](engine::Color c) { UpdateColor(c); })
        .SetEase(fadeInTweenType)
        .BindTo(this)
        .OnComplete([this] { FadeOutAfterDelay(); });
    // The zoom gets the summed length of the three steps, so a change to one of these times
    // stretches or shortens it as well.
    const float wholeSequence = fadeInTime + delayBeforeFadeOut + fadeOutTime;
    for (const auto& logo : logos) {
        if (!logo) continue;
        engine::Transform& t = logo->transform();
        tweens->Scale(t, scaleMultiplier * ScaleInCanvas(t), wholeSequence).SetEase(zoomTweenType);
    }
}

void BootSceneGameflow::FadeOutAfterDelay() {
    // The tween system is looked up afresh at each step; if it is missing here, the fade-out and
    // the scene load do not follow.
    if (auto* tweens = world().Get<engine::TweenSystem>())
        tweens->DelayedCall(delayBeforeFadeOut, [this] { FadeOut(); }).BindTo(this);
}

void BootSceneGameflow::FadeOut() {
    if (auto* tweens = world().Get<engine::TweenSystem>())
        tweens
            ->Value(kOpaqueWhite, kTransparentBlack, fadeOutTime, [this](engine::Color c) { UpdateColor(c); })
            .SetEase(fadeOutTweenType)
            .BindTo(this)
            .OnComplete([this] { GoToNextScene(); });
}

void BootSceneGameflow::GoToNextScene() {
    const auto& scenes = world().buildScenes();
    // With 3 scenes in the list, 0 to 2 pass while -1 and 3 are refused; an empty list refuses
    // every index.
    if (nextSceneIndex < 0 || static_cast<size_t>(nextSceneIndex) >= scenes.size()) {
        // Reported in every build: the boot scene stays up rather than load nothing.
        engine::log::Error("BootSceneGameflow: nextSceneIndex " + std::to_string(nextSceneIndex) +
                           " is not in the build list (" + std::to_string(scenes.size()) +
                           " scenes); staying on the boot scene");
        world().trace().Write("scene_load_refused", {{"buildIndex", nextSceneIndex}});
        return;
    }
    world().LoadScene(nextSceneIndex);
}

void BootSceneGameflow::UpdateColor(const engine::Color& newColor) {
    // Replaces the logo's whole colour, alpha included, so a tint set on it beforehand is lost.
    // Halfway between the end colours a logo is both darkened to 0.5 and half transparent.
    for (const auto& logo : logos)
        if (logo) logo->SetColor(newColor);
}
