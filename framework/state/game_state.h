// The states of a gameflow's machine and the four phase markers that give them their identity for
// typed lookups (GameflowManager::SwitchGameState<T>). The game derives its states from the markers.
#pragma once

#include "framework/state/state.h"

namespace Quorvix::Framework {

class GameState : public State {
    ENGINE_OBJECT(GameState, State)
};

class StartGameStateBase : public GameState {
    ENGINE_OBJECT(StartGameStateBase, GameState)
};

class PlayingGameStateBase : public GameState {
    ENGINE_OBJECT(PlayingGameStateBase, GameState)
};

class WinGameStateBase : public GameState {
    ENGINE_OBJECT(WinGameStateBase, GameState)
};

class LoseGameStateBase : public GameState {
    ENGINE_OBJECT(LoseGameStateBase, GameState)
};

}  // namespace Quorvix::Framework
