// The runner's player controller: every frame of a press after its first, passes the finger's
// movement since the previous frame (in pixels) to the runner character's Move.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "framework/control/player_controller.h"

class RunnerPlayerController : public Quorvix::Framework::PlayerController {
    ENGINE_OBJECT(RunnerPlayerController, Quorvix::Framework::PlayerController)

    RunnerPlayerController() = default;

    // Reads the primary pointer and moves the character; called once per frame by the runner's
    // playing state only. A press's first frame only records where it began.
    void MoveInputs();

    // The pointer position at the previous frame of the current press (z is 0).
    engine::Vec3 startTouchPosition{0, 0, 0};
    // The movement last passed to the character.
    engine::Vec3 distance{0, 0, 0};

private:
    // Whether MoveInputs has seen the current press; a press that began before the playing state
    // (the press that starts a run) is taken up at its position instead of jumping from the last.
    bool tracksPress = false;
    // The frame of the previous MoveInputs call: a gap (the playing state was left) forgets the
    // press, which may have ended and been followed by another unseen one.
    int64_t lastCallFrame = -1;

    // Writes where the runner stands across the track when a press that steered it ends.
    void TraceRelease();

protected:
    // The base step, then the controlled character is the scene's runner character (or none).
    void OnFirstFrame() override;
};
