/*
 * Runs the lose phase: entry and exit are traced around the base steps, and Retry replays the
 * level. The runner's Retry builds on the general one, so the reload and the switch to the start
 * phase are requested before the character and the pole are reset.
 */
#include "game/flow/lose_game_state.h"

#include "engine/core/type_builder.h"
#include "framework/core/game_instance.h"
#include "game/character/runner_character.h"
#include "game/flow/level_flow_steps.h"
#include "game/flow/state_trace.h"
#include "modules/level/level_manager.h"

using Quorvix::Framework::GameInstance;
using Quorvix::Modules::LevelManager;

ENGINE_DEFINE_TYPE(LoseGameState, "LoseGameState") {
    // Retry is virtual, so a call through this member pointer on a RunnerLoseGameState reaches its
    // override.
    type.Method("Retry", &LoseGameState::Retry);
}
ENGINE_DEFINE_TYPE(RunnerLoseGameState, "RunnerLoseGameState") {}

void LoseGameState::OnCreate() {
    LoseGameStateBase::OnCreate();
    levelMgr.Reset(GameInstance::GetManager<LevelManager>(true));
}

LevelManager* LoseGameState::LevelMgr() const {
    return levelMgr.get();
}

void LoseGameState::OnEnter() {
    TraceStateEnter(*this);
    LoseGameStateBase::OnEnter();
}

void LoseGameState::OnExit() {
    TraceStateExit(*this);
    LoseGameStateBase::OnExit();
}

void LoseGameState::Retry() {
    RetryLevel(levelMgr.get());
    if (auto* character = GameInstance::GetCharacter<RunnerCharacter>()) character->SetDeathAnimation(false);
}

void RunnerLoseGameState::Retry() {
    LoseGameState::Retry();
    ResetRunnerAndBar();
}
