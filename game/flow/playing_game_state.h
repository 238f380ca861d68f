// The playing phase. The general version wins on the first press (a template for simple games);
// the runner's version runs the character's spline follower while it is current and passes the
// finger's drag to the character every frame.
#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "framework/state/game_state.h"

class RunnerCharacter;
class RunnerPlayerController;

class PlayingGameState : public Quorvix::Framework::PlayingGameStateBase {
    ENGINE_OBJECT(PlayingGameState, Quorvix::Framework::PlayingGameStateBase)

    void OnEnter() override;
    void OnExit() override;

protected:
    // A press in this frame switches to the win phase, unless the state was entered in this
    // frame: that press belonged to the phase that was left (the start phase's press would
    // otherwise also win when the states' every-frame hooks run one after the other).
    void OnUpdate() override;

private:
    int64_t enteredOnFrame = -1;
};

class RunnerPlayingGameState : public PlayingGameState {
    ENGINE_OBJECT(RunnerPlayingGameState, PlayingGameState)

    // The enter step, then the character's spline follower switched on.
    void OnEnter() override;
    // The exit step, then the follower switched off: the character stops where it is.
    void OnExit() override;

protected:
    void OnCreate() override;
    // The player controller's MoveInputs, replacing the press test.
    void OnUpdate() override;

    engine::Ref<RunnerCharacter> character;
    engine::Ref<RunnerPlayerController> controller;
};
