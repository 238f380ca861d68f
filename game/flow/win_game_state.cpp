/*
 * Runs the win phase and its two ways out. NextLevel and Retry first ask the level manager for a
 * level and then request the start phase. The runner's versions call these general steps first and
 * finish with the shared reset of the character and the pole.
 */
#include "game/flow/win_game_state.h"

#include "engine/core/type_builder.h"
#include "framework/core/game_instance.h"
#include "game/flow/level_flow_steps.h"
#include "game/flow/start_game_state.h"
#include "game/flow/state_trace.h"
#include "modules/level/level_manager.h"

using Quorvix::Framework::GameInstance;
using Quorvix::Modules::LevelManager;

ENGINE_DEFINE_TYPE(WinGameState, "WinGameState") {
    // Both methods are virtual, so calls through these pointers reach the overrides of
    // RunnerWinGameState.
    type.Method("NextLevel", &WinGameState::NextLevel).Method("Retry", &WinGameState::Retry);
}
ENGINE_DEFINE_TYPE(RunnerWinGameState, "RunnerWinGameState") {}

void WinGameState::OnCreate() {
    WinGameStateBase::OnCreate();
    levelMgr.Reset(GameInstance::GetManager<LevelManager>(true));
}

LevelManager* WinGameState::LevelMgr() const {
    return levelMgr.get();
}

void WinGameState::OnEnter() {
    TraceStateEnter(*this);
    WinGameStateBase::OnEnter();
}

void WinGameState::OnExit() {
    TraceStateExit(*this);
    WinGameStateBase::OnExit();
}

void WinGameState::NextLevel() {
    if (auto* manager = levelMgr.get()) {
        // After the last level the list starts again from the first.
        if (!manager->LoadNextLevel()) manager->LoadLevel(0);
    }
    // Follows the load because the start phase works on the level in play. It is requested even
    // when there is no level manager.
    if (auto* flow = GameInstance::GameflowMgr()) flow->SwitchGameState<StartGameState>(true);
}

void WinGameState::Retry() {
    RetryLevel(levelMgr.get());
}

void RunnerWinGameState::NextLevel() {
    WinGameState::NextLevel();
    ResetRunnerAndBar();
}

void RunnerWinGameState::Retry() {
    WinGameState::Retry();
    ResetRunnerAndBar();
}
