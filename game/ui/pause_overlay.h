// Shows the pause panel while the game is paused (the application-pause hooks: the player's
// Escape, or the window out of focus) and hides it when the game runs again. Sits on an object
// that stays active; the panel is one of its children.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

class PauseOverlay : public engine::Component {
    ENGINE_OBJECT(PauseOverlay, engine::Component)

    // The panel shown while paused.
    engine::Ref<engine::GameObject> panel;

    void Validate(engine::ValidationReport& report) const override;

protected:
    void OnCreate() override;
    void OnApplicationPause(bool paused) override;
};
