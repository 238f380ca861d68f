#include "framework/ui/game_state_ui_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"

namespace Quorvix::Framework {

ENGINE_DEFINE_TYPE(GameStateUIPanel, "GameStateUIPanel") {
    type.Field("animationGroup", &GameStateUIPanel::animationGroup)
        .Field("linkedGameStates", &GameStateUIPanel::linkedGameStates)
        .CreationOrder(kCreationOrder);
}

void GameStateUIPanel::OnCreate() {
    UIPanel::OnCreate();
    for (const auto& state : linkedGameStates) {
        GameState* gameState = state.get();
        if (!gameState) continue;  // an empty entry links nothing
        gameState->onEnter.Add(this, [this] { SetVisibility(true); });
        gameState->onExit.Add(this, [this] { SetVisibility(false); });
    }
    UIPanel::SetVisibility(false);
}

void GameStateUIPanel::SetVisibility(bool isVisible) {
    UIPanel::SetVisibility(isVisible);
    UIAnimationGroup* group = animationGroup.get();
    if (!group) return;
    if (isVisible) {
        // Activation came first, so the animations' own creation (capturing their initial state)
        // has run before this reset.
        group->ResetState();
        group->PlayAnimation();
    } else if (group->IsPlayingAnimation()) {
        group->CancelAnimation(false);
    }
}

}  // namespace Quorvix::Framework
