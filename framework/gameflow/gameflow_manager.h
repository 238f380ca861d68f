// The per-scene driver of play: holds the scene's controllers and UI manager, lists its scene
// managers and runs the state machine of game phases on its own object.
//
// Its creation hook runs before every other component's (creation order -1000), because the
// others look things up through GameInstance on their creation.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "framework/control/camera_controller.h"
#include "framework/control/player_controller.h"
#include "framework/core/manager.h"
#include "framework/core/type_match.h"
#include "framework/state/game_state.h"
#include "framework/state/state_machine.h"
#include "framework/ui/ui_manager.h"

namespace Quorvix::Framework {

class GameflowManager : public engine::Component {
    ENGINE_OBJECT(GameflowManager, engine::Component)

    static constexpr int kCreationOrder = -1000;

    PlayerController* GetPlayerControllerBase() const { return playerController.get(); }
    template <class T = PlayerController>
    T* GetPlayerController() const {
        return engine::Cast<T>(playerController.get());
    }
    template <class T = CameraController>
    T* GetCameraController() const {
        return engine::Cast<T>(cameraController.get());
    }
    template <class T = UIManager>
    T* GetUIManager() const {
        return engine::Cast<T>(uiManager.get());
    }

    // The first entry of `managers` whose class is `managerType` or, with `considerSubclass`,
    // derives from it; null if none.
    Manager* GetManager(const engine::TypeInfo& managerType, bool considerSubclass = true) const {
        return FirstOfType(managers, managerType, considerSubclass);
    }
    template <class T>
    T* GetManager(bool considerSubclass = true) const {
        return static_cast<T*>(GetManager(T::StaticType(), considerSubclass));
    }

    // The first state of the machine whose class is T or, with `considerSubclasses`, derives from it.
    template <class T>
    T* GetGameState(bool considerSubclasses = true) const {
        if (!gameStateMachine) return nullptr;
        return static_cast<T*>(
            FirstOfType(gameStateMachine->AllStates(), T::StaticType(), considerSubclasses));
    }

    bool SwitchGameState(GameState* targetGameState);
    template <class T>
    bool SwitchGameState(bool considerSubclasses = true) {
        return SwitchGameState(GetGameState<T>(considerSubclasses));
    }

    GameState* CurrentState() const;
    StateMachine* GameStateMachine() const { return gameStateMachine.get(); }

    engine::Ref<PlayerController> playerController;
    engine::Ref<CameraController> cameraController;
    engine::Ref<UIManager> uiManager;
    // Every scene manager of the scene.
    std::vector<engine::Ref<Manager>> managers;
    // The state play starts in; it takes the place of the state machine's own startState, which
    // can then be left empty.
    engine::Ref<GameState> startState;

protected:
    GameflowManager() = default;
    // Registers with the game instance and finds the machine on its own object.
    void OnCreate() override;
    // Enters startState. Subclasses run their own preparation first, then this.
    void OnFirstFrame() override;

    engine::Ref<StateMachine> gameStateMachine;
};

}  // namespace Quorvix::Framework
