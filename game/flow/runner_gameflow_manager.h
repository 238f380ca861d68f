// The gameflow manager of the runner scene: loads the first level, hands the character the
// level's track splines one after another, turns its place along them into the level's
// progression, and switches to the win or lose phase once the character's sequence is over.
#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "framework/gameflow/gameflow_manager.h"

namespace Quorvix::Modules {
class LevelManager;
class Level;
}  // namespace Quorvix::Modules

class RunnerCharacter;
class RunnerLevel;

class RunnerGameflowManager : public Quorvix::Framework::GameflowManager {
    ENGINE_OBJECT(RunnerGameflowManager, Quorvix::Framework::GameflowManager)

    RunnerGameflowManager() = default;

    // The character has fallen (or recovered from a shape-obstacle hit): the lose phase follows
    // the next end of its death animation. Each call adds one more such wait.
    void GameOver();
    // The last spline is finished: the win phase follows the end of the win animation.
    void Win();

    // The level the first frame loads instead of the first of the list; for a game component
    // that remembers progress, or a tool, to call before that frame. An index outside the list
    // loads the first level.
    void StartAtLevel(int32_t levelIndex) { firstLevelIndex = levelIndex; }

    RunnerLevel* CurrentLevel() const;
    float CompletedSplinesLength() const { return completedSplinesLength; }
    float CurrentLevelLength() const { return currentLevelLength; }
    int32_t CurrentSplineIndex() const { return currentSplineIndex; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    void OnNewLevelLoaded(Quorvix::Modules::LevelManager& manager);
    void OnLevelUnloaded(Quorvix::Modules::LevelManager& manager, Quorvix::Modules::Level& level);
    void OnLevelReloaded(Quorvix::Modules::LevelManager& manager);
    void UpdateLevelProgression();
    void OnReachSplineEnd(double ignored);

    engine::Ref<RunnerCharacter> runnerCharacter;
    engine::Ref<Quorvix::Modules::LevelManager> levelMgr;
    engine::Ref<RunnerLevel> currentLevel;
    // World units of the track splines already finished in this level.
    float completedSplinesLength = 0;
    // World units of all the level's track splines; 1 until a level arrives.
    float currentLevelLength = 1;
    int32_t currentSplineIndex = 0;
    int32_t firstLevelIndex = 0;
    // The frame of the last progression trace line (one per frame at most).
    int64_t progressionTraceFrame = -1;
};
