/*
 * Registers the panel types and adds the win panel's one extra step on being shown.
 */
#include "game/ui/game_panels.h"

#include "engine/core/type_builder.h"

ENGINE_DEFINE_TYPE(StartUIPanel, "StartUIPanel") {}
ENGINE_DEFINE_TYPE(PlayingUIPanel, "PlayingUIPanel") {}
ENGINE_DEFINE_TYPE(EndUIPanel, "EndUIPanel") {}
ENGINE_DEFINE_TYPE(WinUIPanel, "WinUIPanel") {
    type.Field("rewardedButton", &WinUIPanel::rewardedButton);
}
ENGINE_DEFINE_TYPE(LoseUIPanel, "LoseUIPanel") {}

void WinUIPanel::SetVisibility(bool isVisible) {
    // The base class applies the visibility first; hiding the panel leaves the button untouched.
    EndUIPanel::SetVisibility(isVisible);
    if (isVisible && rewardedButton) rewardedButton->Enable();
}
