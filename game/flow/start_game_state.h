// The start phase: the level in play is reset on entry, and the first press on the screen starts
// the attempt, unless a level of the list cannot be built (the scene was let load with it, as in a
// window): then the game stays in this phase. The runner's version also puts the character at the
// start of the first track.
#pragma once

#include "engine/core/ref.h"
#include "framework/state/game_state.h"

namespace Quorvix::Modules {
class LevelManager;
class ResetableManager;
}  // namespace Quorvix::Modules

class RunnerCharacter;

class StartGameState : public Quorvix::Framework::StartGameStateBase {
    ENGINE_OBJECT(StartGameState, Quorvix::Framework::StartGameStateBase)

    // Enabled and onEnter raised, then every resetable object of the scene reset.
    void OnEnter() override;
    void OnExit() override;

    Quorvix::Modules::ResetableManager* ResetMgr() const;

protected:
    void OnCreate() override;
    // A press in this frame switches to the playing phase while every level of the list builds.
    void OnUpdate() override;

    // The scene's ResetableManager and LevelManager, found on creation.
    engine::Ref<Quorvix::Modules::ResetableManager> resetMgr;
    engine::Ref<Quorvix::Modules::LevelManager> levelMgr;
};

class RunnerStartGameState : public StartGameState {
    ENGINE_OBJECT(RunnerStartGameState, StartGameState)

    // The start steps, then the character put at the beginning of the level's first track spline.
    void OnEnter() override;

protected:
    void OnCreate() override;

    // The runner character, found on creation.
    engine::Ref<RunnerCharacter> character;
};
