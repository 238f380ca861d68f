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

void LoadingScreenManager::Show() {
    ++showsAsked;
    if (background) background->SetEnabled(true);
    FadeBackground(1, backgroundFadeInDuration, [this] { OnDisplayed(); });
}

void LoadingScreenManager::Hide() {
    FadeBackground(0, backgroundFadeOutDuration, [this, showsAtHide = showsAsked] {
        // Overtaken by a later Show(): the screen is wanted up again; hiding it now would leave
        // that Show's scene change uncovered and report a hidden screen that is fading in.
        if (showsAsked == showsAtHide) OnHidden();
    });
}

// Without a background nothing is drawn, but the fade still takes its time and raises its event,
// so a scene change waiting for it goes on.
void LoadingScreenManager::FadeBackground(float targetAlpha, float duration, std::function<void()> done) {
    auto* tweens = world().Get<engine::TweenSystem>();
    if (!tweens) {
        UpdateBackgroundAlpha(targetAlpha);
        done();
        return;
    }
    tweens
        ->Value(BackgroundAlpha(), targetAlpha, duration,
                [this](float alpha) { UpdateBackgroundAlpha(alpha); })
        .SetUnscaledTime()
        .BindTo(this)
        .OnComplete(std::move(done));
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
