/*
 * Holds the retry and clean-up steps that the win and lose states call when the player leaves
 * them.
 */
#include "game/flow/level_flow_steps.h"

#include "engine/core/log.h"
#include "framework/core/game_instance.h"
#include "game/bar/bar_manager.h"
#include "game/character/runner_character.h"
#include "game/flow/start_game_state.h"
#include "modules/level/level_manager.h"

using Quorvix::Framework::GameInstance;

void RetryLevel(Quorvix::Modules::LevelManager* levelMgr) {
    // A missing manager counts as a failed reload: the error is logged and the switch below is
    // still requested, so a failure does not keep the game in the win or lose phase.
    if (!levelMgr || !levelMgr->ReloadLevel(true))
        // Written in every build: a level that cannot come back is worth knowing about anywhere.
        engine::log::Error("Something went wrong when reloading the level.");
    if (auto* flow = GameInstance::GameflowMgr()) flow->SwitchGameState<StartGameState>(true);
}

void ResetRunnerAndBar() {
    if (auto* character = GameInstance::GetCharacter<RunnerCharacter>()) character->Reset();
    if (auto* manager = BarManager::Instance()) manager->ResetBar();
}
