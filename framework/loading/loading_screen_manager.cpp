#include "framework/loading/loading_screen_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/tween/tween_system.h"
#include "framework/debug/debug.h"

namespace Quorvix::Framework {

ENGINE_DEFINE_TYPE(LoadingScreenManager, "LoadingScreenManager") {
    type.Field("backgroundFadeInDuration", &LoadingScreenManager::backgroundFadeInDuration)
        .Field("backgroundFadeOutDuration", &LoadingScreenManager::backgroundFadeOutDuration);
}

void LoadingScreenManager::OnCreate() {
    background.Reset(gameObject().GetComponentInChildren<engine::Image>(true));
    Debug::Assert(background.get() != nullptr, "The loading screen has no image to show.", this);
    if (!background) return;
    background->SetEnabled(false);
    UpdateBackgroundAlpha(0);
}

// Without a background nothing is drawn, but the fades still take their time and raise their
// events, so a scene change waiting for them goes on.
void LoadingScreenManager::Show() {
    if (background) background->SetEnabled(true);
    auto* tweens = world().Get<engine::TweenSystem>();
    if (!tweens) {
        UpdateBackgroundAlpha(1);
        OnDisplayed();
        return;
    }
    tweens
        ->Value(BackgroundAlpha(), 1.0f, backgroundFadeInDuration,
                [this](float alpha) { UpdateBackgroundAlpha(alpha); })
        .SetUnscaledTime()
        .BindTo(this)
        .OnComplete([this] { OnDisplayed(); });
}

void LoadingScreenManager::Hide() {
    auto* tweens = world().Get<engine::TweenSystem>();
    if (!tweens) {
        UpdateBackgroundAlpha(0);
        OnHidden();
        return;
    }
    tweens
        ->Value(BackgroundAlpha(), 0.0f, backgroundFadeOutDuration,
                [this](float alpha) { UpdateBackgroundAlpha(alpha); })
        .SetUnscaledTime()
        .BindTo(this)
        .OnComplete([this] { OnHidden(); });
}

void LoadingScreenManager::SetProgress(float) {}

void LoadingScreenManager::UpdateBackgroundAlpha(float newAlpha) {
    if (!background) return;
    engine::Color color = background->GetColor();
    color.a = newAlpha;
    background->SetColor(color);
}

float LoadingScreenManager::BackgroundAlpha() const {
    return background ? background->GetColor().a : 0.0f;
}

void LoadingScreenManager::OnDisplayed() {
    world().trace().Write("loading_screen_shown");
    onDisplayed.Raise();
}

void LoadingScreenManager::OnHidden() {
    if (background) background->SetEnabled(false);
    world().trace().Write("loading_screen_hidden");
    onHidden.Raise();
}

}  // namespace Quorvix::Framework
