/*
 * Connects a scene's gameflow manager to the game instance and to the state machine on its own
 * object. Creation registers the manager and finds the machine, the first frame enters the start
 * state, and later switches are passed to the machine, whose answer is returned.
 */
#include "framework/gameflow/gameflow_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "framework/core/game_instance.h"
#include "framework/debug/debug.h"

namespace Quorvix::Framework {

ENGINE_DEFINE_TYPE(GameflowManager, "GameflowManager") {
    type.Field("playerController", &GameflowManager::playerController)
        .Field("cameraController", &GameflowManager::cameraController)
        .Field("uiManager", &GameflowManager::uiManager)
        .Field("managers", &GameflowManager::managers)
        .Field("startState", &GameflowManager::startState)
        .CreationOrder(kCreationOrder);
}

void GameflowManager::OnCreate() {
    GameInstance::SetGameflowMgr(this);
    gameStateMachine.Reset(GetComponent<StateMachine>());
}

void GameflowManager::OnFirstFrame() {
    SwitchGameState(startState.get());
}

bool GameflowManager::SwitchGameState(GameState* targetGameState) {
    // This only reports: a null target, such as an unset startState, still reaches ChangeState
    // when there is a machine.
    Debug::Assert(targetGameState != nullptr, "Can't switch to a null game state.", this);
    if (!gameStateMachine) {
        Debug::LogError("The gameflow manager has no state machine on its object.", this);
        return false;
    }
    return gameStateMachine->ChangeState(targetGameState);
}

GameState* GameflowManager::CurrentState() const {
    // Also null when the machine's current state is not a GameState.
    return gameStateMachine ? engine::Cast<GameState>(gameStateMachine->CurrentState()) : nullptr;
}

}  // namespace Quorvix::Framework
