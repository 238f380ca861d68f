/*
 * Turns a finger's drag into per-frame steps for the runner. MoveInputs compares the pointer with
 * the position kept from the previous frame and hands the difference to the character, while
 * tracksPress and lastCallFrame decide whether that kept position still belongs to the current
 * press.
 */
#include "game/controllers/runner_player_controller.h"

#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/spline/spline_follower.h"
#include "engine/spline/spline_path.h"
#include "framework/core/game_instance.h"
#include "framework/debug/debug.h"
#include "game/character/runner_character.h"

using Quorvix::Framework::GameInstance;

ENGINE_DEFINE_TYPE(RunnerPlayerController, "RunnerPlayerController") {}

void RunnerPlayerController::OnFirstFrame() {
    PlayerController::OnFirstFrame();
    controlledCharacter.Reset(GameInstance::GetCharacter<RunnerCharacter>());
}

void RunnerPlayerController::MoveInputs() {
    auto* input = world().Get<engine::Input>();
    if (!input) return;
    const int64_t frame = time().frameCount;
    // After a call on frame 11, a call on frame 12 carries the press on; a call on frame 15 finds
    // 11 instead of 14, so a finger still held starts from its present position.
    if (lastCallFrame != frame - 1) tracksPress = false;
    lastCallFrame = frame;
    const engine::PointerState pointer = input->pointer();
    const engine::Vec3 position{pointer.position.x, pointer.position.y, 0};
    if (pointer.wentDown || (pointer.held && !tracksPress)) {
        startTouchPosition = position;
        tracksPress = true;
    } else if (pointer.held) {
        distance = position - startTouchPosition;
        if (auto* character = controlledCharacter.get())
            character->Move(distance);
        else
            Quorvix::Debug::LogError("The runner player controller has no character to move.", this);
        // Moving the start along keeps each step relative: x at 100, 130 and 150 gives steps of 30
        // and 20, not 30 and 50.
        startTouchPosition = position;
    } else {
        if (tracksPress) TraceRelease();
        tracksPress = false;
    }
}

void RunnerPlayerController::TraceRelease() {
    auto* runner = dynamic_cast<RunnerCharacter*>(controlledCharacter.get());
    auto* follower = runner ? runner->Follower() : nullptr;
    if (!follower) return;
    world().trace().Write("finger_up", {{"offset", follower->offset().x}});
}
