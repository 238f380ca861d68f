/*
 * Drives the playing phase. The general state waits for a press and asks the gameflow manager for
 * the win phase. The runner's state forwards its updates to the player controller instead, and
 * starts and stops the character's movement around the general enter and exit steps.
 */
#include "game/flow/playing_game_state.h"

#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "framework/core/game_instance.h"
#include "framework/debug/debug.h"
#include "game/character/runner_character.h"
#include "game/controllers/runner_player_controller.h"
#include "game/flow/state_trace.h"
#include "game/flow/win_game_state.h"

using Quorvix::Debug;
using Quorvix::Framework::GameInstance;

ENGINE_DEFINE_TYPE(PlayingGameState, "PlayingGameState") {}
ENGINE_DEFINE_TYPE(RunnerPlayingGameState, "RunnerPlayingGameState") {}

void PlayingGameState::OnEnter() {
    enteredOnFrame = world().time().frameCount;
    TraceStateEnter(*this);
    PlayingGameStateBase::OnEnter();
}

void PlayingGameState::OnExit() {
    TraceStateExit(*this);
    PlayingGameStateBase::OnExit();
}

void PlayingGameState::OnUpdate() {
    auto* input = world().Get<engine::Input>();
    // A state entered on frame 50 ignores a press seen on frame 50 and accepts one from frame 51
    // on.
    if (!input || !input->pointer().wentDown || world().time().frameCount == enteredOnFrame) return;
    if (auto* flow = GameInstance::GameflowMgr()) flow->SwitchGameState<WinGameState>(true);
}

void RunnerPlayingGameState::OnCreate() {
    PlayingGameState::OnCreate();
    character.Reset(GameInstance::GetCharacter<RunnerCharacter>());
    controller.Reset(GameInstance::GetPlayerController<RunnerPlayerController>());
}

void RunnerPlayingGameState::OnEnter() {
    PlayingGameState::OnEnter();
    if (auto* runner = character.get())
        runner->StartMovingAlongSpline();
    else
        Debug::LogError("There is no runner character to set walking.", this);
}

void RunnerPlayingGameState::OnExit() {
    PlayingGameState::OnExit();
    // A missing character is passed over silently here, because entry has already reported it.
    if (auto* runner = character.get()) runner->StopMovingAlongSpline();
}

void RunnerPlayingGameState::OnUpdate() {
    // Calling PlayingGameState::OnUpdate here as well would turn the next new press into a win.
    if (auto* playerController = controller.get()) playerController->MoveInputs();
}
