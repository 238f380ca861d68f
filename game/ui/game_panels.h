// The game's panels, each bound to game states in the scene: start, playing, and the two end
// panels (win and lose). They behave as GameStateUIPanel does; the classes give the scene's
// panels their identity.
//
// The win panel is where the rewarded-ad button will be asked to enable itself each time the
// panel is shown; that button comes with the ad placements and is not part of the panel yet.
#pragma once

#include "framework/ui/game_state_ui_panel.h"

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
};

class LoseUIPanel : public EndUIPanel {
    ENGINE_OBJECT(LoseUIPanel, EndUIPanel)
};
