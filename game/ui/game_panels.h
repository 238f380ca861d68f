// The game's panels, each bound to game states in the scene: start, playing, and the two end
// panels (win and lose). They behave as GameStateUIPanel does; the classes give the scene's
// panels their identity.
//
// Each time the win panel is shown it asks its rewarded-ad button (when set) to enable itself,
// which makes the button interactable only when a rewarded ad is ready.
#pragma once

#include "engine/core/ref.h"
#include "framework/ui/game_state_ui_panel.h"
#include "services/advertisement/rewarded_ad_button.h"

class StartUIPanel : public Quorvix::Framework::GameStateUIPanel {
    ENGINE_OBJECT(StartUIPanel, Quorvix::Framework::GameStateUIPanel)
};

class PlayingUIPanel : public Quorvix::Framework::GameStateUIPanel {
    ENGINE_OBJECT(PlayingUIPanel, Quorvix::Framework::GameStateUIPanel)
};

class EndUIPanel : public Quorvix::Framework::GameStateUIPanel {
    ENGINE_OBJECT(EndUIPanel, Quorvix::Framework::GameStateUIPanel)
};

class WinUIPanel : public EndUIPanel {
    ENGINE_OBJECT(WinUIPanel, EndUIPanel)

    void SetVisibility(bool isVisible) override;

    // May be empty.
    engine::Ref<Quorvix::Advertisement::RewardedAdButton> rewardedButton;
};

class LoseUIPanel : public EndUIPanel {
    ENGINE_OBJECT(LoseUIPanel, EndUIPanel)
};
