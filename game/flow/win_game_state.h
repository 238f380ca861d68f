// The win phase: the win screen's buttons go on to the next level or replay the same one. The
// runner's version also resets the character and the pole after either.
#pragma once

#include "engine/core/ref.h"
#include "framework/state/game_state.h"

namespace Quorvix::Modules {
class LevelManager;
}

class WinGameState : public Quorvix::Framework::WinGameStateBase {
    ENGINE_OBJECT(WinGameState, Quorvix::Framework::WinGameStateBase)

    void OnEnter() override;
    void OnExit() override;

    // Loads the next level (the first after the last), then returns to the start phase.
    virtual void NextLevel();
    // Reloads the level in play where it stands, then returns to the start phase.
    virtual void Retry();

    Quorvix::Modules::LevelManager* LevelMgr() const;

protected:
    void OnCreate() override;

    // The scene's LevelManager, found on creation.
    engine::Ref<Quorvix::Modules::LevelManager> levelMgr;
};

class RunnerWinGameState : public WinGameState {
    ENGINE_OBJECT(RunnerWinGameState, WinGameState)

    void NextLevel() override;
    void Retry() override;
};
