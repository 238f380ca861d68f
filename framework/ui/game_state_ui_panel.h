// A panel bound to game states: hidden from its creation on, shown (with its intro animation group
// reset and played) each time one of its linked states is entered, and hidden (the animation
// cancelled without completion) each time one is left. A panel linked to both the state left and
// the state entered is hidden and shown again, so its animation restarts.
//
// Its creation hook runs after the rest of its file or template (creation order kCreationOrder):
// the widgets inside the panel are created while it is still active, so they already listen to
// the level and score managers, and its animations have captured their initial state, when the
// panel hides itself.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "framework/state/game_state.h"
#include "framework/ui/ui_panel.h"
#include "framework/ui_animation/ui_animation_group.h"

namespace Quorvix::Framework {

class GameStateUIPanel : public UIPanel {
    ENGINE_OBJECT(GameStateUIPanel, UIPanel)

    static constexpr int kCreationOrder = 1000;

    GameStateUIPanel() = default;

    // Shows or hides the object, then, when showing, resets and plays the animation group; when
    // hiding, cancels it without completion if it is still playing.
    void SetVisibility(bool isVisible) override;

    // The panel's intro animation; may be empty.
    engine::Ref<UIAnimationGroup> animationGroup;
    // The states during which the panel is shown; may be empty (then the gameflow never shows it).
    std::vector<engine::Ref<GameState>> linkedGameStates;

protected:
    // Hooks the linked states' onEnter and onExit, then hides the object without touching the
    // animation. The handlers stay for the panel's life; they go with it when it is destroyed.
    void OnCreate() override;
};

}  // namespace Quorvix::Framework
