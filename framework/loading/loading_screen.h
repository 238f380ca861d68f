// What the game instance's scene change needs of a loading screen.
//
// The concrete screen (a persistent manager that fades a full-screen image) derives from this.
// Calls come in this order: Show(); after onDisplayed, SetProgress zero or more times, then
// SetProgress(1); then Hide(), answered by onHidden.
#pragma once

#include "engine/core/event.h"
#include "framework/core/manager.h"

namespace Quorvix::Framework {

class LoadingScreen : public PersistentManager {
    ENGINE_OBJECT(LoadingScreen, PersistentManager)

    // Covers the screen; raises onDisplayed once it is fully shown.
    virtual void Show() = 0;
    // Uncovers the screen; raises onHidden once it is fully hidden.
    virtual void Hide() = 0;
    // The load's progress, 0 to 1.
    virtual void SetProgress(float progress) = 0;

    engine::Event<> onDisplayed;
    engine::Event<> onHidden;
};

}  // namespace Quorvix::Framework
