// The lose phase: the lose screen's button replays the level. The runner's version also resets
// the character and the pole.
#pragma once

#include "engine/core/ref.h"
#include "framework/state/game_state.h"

namespace Quorvix::Modules {
class LevelManager;
}

class LoseGameState : public Quorvix::Framework::LoseGameStateBase {
    ENGINE_OBJECT(LoseGameState, Quorvix::Framework::LoseGameStateBase)

    void OnEnter() override;
    void OnExit() override;

    // Reloads the level in play where it stands, returns to the start phase and undoes the
    // character's fall.
    virtual void Retry();

    Quorvix::Modules::LevelManager* LevelMgr() const;

protected:
    void OnCreate() override;

    // The scene's LevelManager, found on creation.
    engine::Ref<Quorvix::Modules::LevelManager> levelMgr;
};

class RunnerLoseGameState : public LoseGameState {
    ENGINE_OBJECT(RunnerLoseGameState, LoseGameState)

    void Retry() override;
};
