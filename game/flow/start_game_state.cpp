/*
 * Prepares an attempt and waits for the press that starts it. Entry resets the scene's resetable
 * objects and, in the runner's version, then puts the character on the level's first spline.
 * Updates look for a new press and ask the gameflow manager for the playing phase. The managers
 * and the character are looked up once, on creation, and kept for later entries.
 */
#include "game/flow/start_game_state.h"

#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/spline/spline_path.h"
#include "framework/core/game_instance.h"
#include "framework/debug/debug.h"
#include "game/character/runner_character.h"
#include "game/flow/playing_game_state.h"
#include "game/flow/state_trace.h"
#include "game/level/runner_level.h"
#include "modules/level/level_manager.h"
#include "modules/reset/resetable_manager.h"

using Quorvix::Debug;
using Quorvix::Framework::GameInstance;
using Quorvix::Modules::LevelManager;
using Quorvix::Modules::ResetableManager;

ENGINE_DEFINE_TYPE(StartGameState, "StartGameState") {}
ENGINE_DEFINE_TYPE(RunnerStartGameState, "RunnerStartGameState") {}

void StartGameState::OnCreate() {
    StartGameStateBase::OnCreate();
    resetMgr.Reset(GameInstance::GetManager<ResetableManager>(true));
    levelMgr.Reset(GameInstance::GetManager<LevelManager>(true));
}

ResetableManager* StartGameState::ResetMgr() const {
    return resetMgr.get();
}

void StartGameState::OnEnter() {
    TraceStateEnter(*this);
    StartGameStateBase::OnEnter();
    // This runs on every entry, so a first start, a retry and a next level all go through the same
    // reset.
    if (auto* manager = resetMgr.get())
        manager->ResetAll();
    else
        Debug::LogError("No ResetableManager is listed in the gameflow manager: nothing is reset.", this);
}

void StartGameState::OnExit() {
    TraceStateExit(*this);
    StartGameStateBase::OnExit();
}

void StartGameState::OnUpdate() {
    auto* input = world().Get<engine::Input>();
    // Only a press that begins in this frame counts; a finger still held from the phase before
    // does not start a run.
    if (!input || !input->pointer().wentDown) return;
    // The load already reported the broken level; a run would end on it.
    if (levelMgr && !levelMgr->LevelListProblem().empty()) return;
    // A missing level manager does not block the start; only a reported problem in the level list
    // does.
    if (auto* flow = GameInstance::GameflowMgr()) flow->SwitchGameState<PlayingGameState>(true);
}

void RunnerStartGameState::OnCreate() {
    StartGameState::OnCreate();
    character.Reset(GameInstance::GetCharacter<RunnerCharacter>());
}

void RunnerStartGameState::OnEnter() {
    // The reset has to come before the placement below, so that nothing it does to the character
    // can undo that placement.
    StartGameState::OnEnter();
    auto* level = levelMgr ? levelMgr->GetCurrentLevel<RunnerLevel>() : nullptr;
    // The check for an empty list also protects front() below, which is undefined on an empty
    // vector.
    if (!level || level->trackSplines.empty()) {
        Debug::LogError("No runner level with track splines is in play: the character stays where it is.",
                        this);
        return;
    }
    if (!character) {
        Debug::LogError("There is no runner character to put on the track.", this);
        return;
    }
    character->SetFollowedSpline(level->trackSplines.front().get(), true);
}
