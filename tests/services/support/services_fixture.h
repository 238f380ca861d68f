// A world with a preferences store in a fresh folder, a game instance whose children are the
// persistent managers under test, and a gameflow manager whose machine holds the four phase
// states (the lose state optional), a level manager with two level templates and a score manager.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "framework/core/game_instance.h"
#include "framework/gameflow/gameflow_manager.h"
#include "framework/state/game_state.h"
#include "modules/level/level_manager.h"
#include "modules/scoring/score_manager.h"
#include "support/scratch_folder.h"

namespace services_testing {

class PlainGameflowManager : public Quorvix::Framework::GameflowManager {
    ENGINE_OBJECT(PlainGameflowManager, Quorvix::Framework::GameflowManager)
};

class ServicesFixture {
public:
    struct Options {
        bool playingState = true;
        bool winState = true;
        bool loseState = true;
        // False: the scene has no gameflow yet (CreateGameflow makes it later).
        bool gameflow = true;
    };

    ServicesFixture();

    // Adds a persistent manager of type T on its own child of the (not yet created) game instance.
    template <class T>
    T* AddPersistent(const std::string& name) {
        return world.CreateObject(name, &instanceObject->transform())->template AddComponent<T>();
    }
    // Creates the game instance (and its children), then the scene with its gameflow.
    void Start(Options options);
    void Start() { Start(Options{}); }
    // The level and score managers and the gameflow manager with its states.
    void CreateGameflow(Options options);
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(1 / 60.f);
    }

    test_support::ScratchFolder data{"br-services"};
    engine::World world;
    engine::GameObject* instanceObject = nullptr;
    PlainGameflowManager* gameflow = nullptr;
    Quorvix::Modules::LevelManager* levels = nullptr;
    Quorvix::Modules::ScoreManager* score = nullptr;
    Quorvix::Framework::GameState* playing = nullptr;
    Quorvix::Framework::GameState* win = nullptr;
    Quorvix::Framework::GameState* lose = nullptr;
};

}  // namespace services_testing
