/*
 * Registers the game state base and its four phase markers as engine types, none of them with
 * fields of its own.
 */
#include "framework/state/game_state.h"

#include "engine/core/type_builder.h"

namespace Quorvix::Framework {

ENGINE_DEFINE_TYPE(GameState, "GameState") {}
ENGINE_DEFINE_TYPE(StartGameStateBase, "StartGameStateBase") {}
ENGINE_DEFINE_TYPE(PlayingGameStateBase, "PlayingGameStateBase") {}
ENGINE_DEFINE_TYPE(WinGameStateBase, "WinGameStateBase") {}
ENGINE_DEFINE_TYPE(LoseGameStateBase, "LoseGameStateBase") {}

}  // namespace Quorvix::Framework
