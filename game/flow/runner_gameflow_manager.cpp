/*
 * Steers a run through its level, driven by events from the character and the level manager. A
 * newly loaded level restarts the length counters, movement turns them into the level's
 * progression, and a finished spline adds its length and brings in the next one. The last spline,
 * or a call to GameOver, leaves a one-time listener on the character's closing animation, and that
 * listener switches the phase.
 */
#include "game/flow/runner_gameflow_manager.h"

#include <cmath>
#include <memory>

#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/spline/spline_path.h"
#include "framework/debug/debug.h"
#include "game/character/runner_character.h"
#include "game/flow/lose_game_state.h"
#include "game/flow/win_game_state.h"
#include "game/level/runner_level.h"
#include "modules/level/level_manager.h"
#include "modules/level/level_progression.h"

using Quorvix::Debug;
using Quorvix::Modules::Level;
using Quorvix::Modules::LevelManager;

ENGINE_DEFINE_TYPE(RunnerGameflowManager, "RunnerGameflowManager") {
    type.Method("GameOver", &RunnerGameflowManager::GameOver).Method("Win", &RunnerGameflowManager::Win);
}

namespace {
engine::Json LevelFields(const Level& level) {
    return {{"index", level.LevelIndex()}, {"name", level.LevelName()}};
}
}  // namespace

RunnerLevel* RunnerGameflowManager::CurrentLevel() const {
    return currentLevel.get();
}

void RunnerGameflowManager::OnCreate() {
    GameflowManager::OnCreate();
    levelMgr.Reset(GetManager<LevelManager>(true));
    // Without a player controller the reference stays empty, and OnFirstFrame reports it.
    runnerCharacter.Reset(playerController ? playerController->GetControlledCharacter<RunnerCharacter>()
                                           : nullptr);
}

void RunnerGameflowManager::OnFirstFrame() {
    if (auto* character = runnerCharacter.get()) {
        character->OnMoveAlongSpline.Add(this, &RunnerGameflowManager::UpdateLevelProgression);
        character->OnReachSplineEnd.Add(this, &RunnerGameflowManager::OnReachSplineEnd);
    } else {
        Debug::LogError("The player controller controls no RunnerCharacter.", this);
    }
    if (auto* manager = levelMgr.get()) {
        // These handlers have to be added before the LoadLevel calls below: currentLevel and its
        // length are set only in OnNewLevelLoaded, so a load that nobody heard would leave the
        // progression without a level.
        manager->onNewLevelLoaded.Add(this, &RunnerGameflowManager::OnNewLevelLoaded);
        manager->onLevelUnloaded.Add(this, &RunnerGameflowManager::OnLevelUnloaded);
        manager->onLevelReloaded.Add(this, &RunnerGameflowManager::OnLevelReloaded);
        // The first template is loaded at every scene start, unless a component of the scene
        // asked for another one before this frame.
        const int32_t first = firstLevelIndex;
        // Index 0 skips the first attempt and loads level 0 directly. With index 3, level 3 is
        // tried first, and level 0 is loaded only if that fails.
        if (first == 0 || !manager->LoadLevel(first)) manager->LoadLevel(0);
    } else {
        Debug::LogError("No LevelManager is listed in the gameflow manager: no level is loaded.", this);
    }
    // The runner's start state takes the first track spline from the level in play when it is
    // entered, so the base step must follow the load.
    GameflowManager::OnFirstFrame();
}

void RunnerGameflowManager::OnNewLevelLoaded(LevelManager& manager) {
    currentLevel.Reset(manager.GetCurrentLevel<RunnerLevel>());
    completedSplinesLength = 0;
    // The total is measured once per load. Splines that change length later in the run would no
    // longer match it.
    currentLevelLength = currentLevel ? currentLevel->TotalSplineLength() : 1;
    currentSplineIndex = 0;
    if (auto* level = manager.CurrentLevel()) world().trace().Write("level_loaded", LevelFields(*level));
    if (!currentLevel) Debug::LogError("The level in play is not a RunnerLevel.", this);
}

void RunnerGameflowManager::OnLevelUnloaded(LevelManager&, Level& level) {
    world().trace().Write("level_unloaded", LevelFields(level));
}

void RunnerGameflowManager::OnLevelReloaded(LevelManager& manager) {
    if (auto* level = manager.CurrentLevel()) world().trace().Write("level_reloaded", LevelFields(*level));
}

void RunnerGameflowManager::UpdateLevelProgression() {
    auto* level = currentLevel.get();
    auto* progression = level ? level->Progression() : nullptr;
    auto* character = runnerCharacter.get();
    if (!progression || !character) return;
    // A track of no length (refused by the edit-time check) has nothing to measure: it reads 0.
    const bool measurable = currentLevelLength > 0 && std::isfinite(currentLevelLength);
    // With splines of 40 and 60 units, a character 15 units into the second gives (40 + 15) / 100
    // = 0.55.
    progression->SetValue(measurable ? (completedSplinesLength + character->Distance()) / currentLevelLength : 0.0f);
    int64_t frame = time().frameCount;
    // The progression is set on each call, but only the first value of a frame is traced.
    if (frame != progressionTraceFrame) {
        progressionTraceFrame = frame;
        world().trace().Write("progression", {{"value", progression->Value()}});
    }
}

void RunnerGameflowManager::OnReachSplineEnd(double) {
    auto* level = currentLevel.get();
    auto* character = runnerCharacter.get();
    if (!level || !character) return;
    const auto& splines = level->trackSplines;
    // With three splines, indexes 0 and 1 lead to the next spline and index 2 ends the run. The
    // size is cast to a signed type before 1 is taken off, so an empty list gives -1 and goes to
    // the win branch instead of wrapping to a huge number.
    if (currentSplineIndex < static_cast<int32_t>(splines.size()) - 1) {
        auto* finished = splines[currentSplineIndex].get();
        // An empty entry counts as 0, as it does in TotalSplineLength, so the finished part and
        // the total stay comparable. Sum and index are updated before the character gets its next
        // spline, so a movement event raised by that change is already measured from the new
        // start.
        completedSplinesLength += finished ? static_cast<float>(finished->LengthBetween(0, 1)) : 0.0f;
        ++currentSplineIndex;
        character->SetFollowedSpline(splines[currentSplineIndex].get(), true);
    } else {
        // Listening first: a win sequence of no length ends inside SetWinAnimation.
        Win();
        character->SetWinAnimation(true);
    }
}

// The handler needs an id that exists only once Add has returned. Capturing the shared pointer by
// value lets it read the number stored afterwards and keeps that number alive after this function
// ends.
void RunnerGameflowManager::Win() {
    auto* character = runnerCharacter.get();
    if (!character) return;
    // Each handler removes itself by its own id, so that several pending ones all run once.
    auto id = std::make_shared<engine::ListenerId>(0);
    *id = character->OnWinAnimationOver.Add(this, [this, id]() {
        SwitchGameState<RunnerWinGameState>(true);
        // The character is fetched again through the reference, because the pointer taken when Win
        // was called may be out of date by the time the animation ends.
        if (auto* c = runnerCharacter.get()) c->OnWinAnimationOver.Remove(*id);
    });
}

void RunnerGameflowManager::GameOver() {
    auto* character = runnerCharacter.get();
    if (!character) return;
    // The same self-removing wait as in Win, tied to the death animation and the lose phase.
    auto id = std::make_shared<engine::ListenerId>(0);
    *id = character->OnDeathAnimationOver.Add(this, [this, id]() {
        SwitchGameState<RunnerLoseGameState>(true);
        if (auto* c = runnerCharacter.get()) c->OnDeathAnimationOver.Remove(*id);
    });
}
