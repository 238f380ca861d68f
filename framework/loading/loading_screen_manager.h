// The loading screen: a persistent manager, normally a child of the game instance, that covers the
// screen with one full-screen image (the background) while a scene is being replaced.
//
// The game instance's scene change calls Show(); once the fade-in is over onDisplayed is raised and
// the load starts; SetProgress follows zero or more times, then SetProgress(1); then Hide(), whose
// fade-out ends by disabling the background and raising onHidden. Both fades run in unscaled time,
// so a paused game clock does not stop them, and both start from the opacity the background has
// at that moment, always over their full duration.
//
// A Show() while a fade-out is still running wins: both fades drive the opacity until they end,
// but the fade-out's end no longer disables the background or raises onHidden, so a scene change
// asked for while the last one was being uncovered is covered too.
//
// The base shows no progress: SetProgress is the hook for a subclass (a bar, a percentage).
#pragma once

#include <functional>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "framework/core/manager.h"

namespace Quorvix::Framework {

class LoadingScreenManager : public PersistentManager {
    ENGINE_OBJECT(LoadingScreenManager, PersistentManager)

    // Enables the background and fades it in; raises onDisplayed when it is opaque.
    virtual void Show();
    // Fades the background out; disables it, then raises onHidden.
    virtual void Hide();
    // The load's progress, 0 to 1. Does nothing here.
    virtual void SetProgress(float progress);

    // The image found on creation (the first below the manager, inactive ones included), or null.
    engine::Image* Background() const { return background.get(); }

    // Seconds of real time.
    float backgroundFadeInDuration = 1;
    float backgroundFadeOutDuration = 1;
    engine::Event<> onDisplayed;
    engine::Event<> onHidden;

protected:
    void OnCreate() override;
    // Sets the background's opacity, keeping its red, green and blue.
    virtual void UpdateBackgroundAlpha(float newAlpha);

private:
    // A linear fade of the background's opacity, in real time, from where it stands.
    void FadeBackground(float targetAlpha, float duration, std::function<void()> done);
    void OnDisplayed();
    void OnHidden();
    float BackgroundAlpha() const;

    engine::Ref<engine::Image> background;
    // How many times Show() was called: a fade-out that began before the latest Show() ends quietly.
    unsigned showsAsked = 0;
};

}  // namespace Quorvix::Framework
