// Turns the gameflow's state changes into four level calls that each back-end sends to its service.
//
// On its first frame (after the privacy step, which starts the back-end's SDK when there is no
// privacy manager) it finds the scene's LevelManager and ScoreManager and subscribes to the
// current gameflow manager's playing, win and (when there is one) lose states. It does the same
// for each scene loaded later whose gameflow manager it has not hooked yet, so a game instance
// created in a scene without a gameflow (a boot scene) still reports the game scene's levels.
//
// A gameflow without a playing or a win state is reported and those subscriptions are skipped; a
// missing level manager gives no level (index 0), a missing score manager a score of 0.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "modules/level/level.h"
#include "modules/level/level_manager.h"
#include "modules/scoring/score_manager.h"
#include "services/privacy/privacy_mgr_dependant_persistent_manager.h"

namespace Quorvix::Analytics {

using Modules::Level;

class AnalyticsManager : public Privacy::PrivacyMgrDependantPersistentManager {
    ENGINE_OBJECT(AnalyticsManager, Privacy::PrivacyMgrDependantPersistentManager)

    virtual void OnLevelLoaded(const Level* level) = 0;
    virtual void OnLevelStarted(const Level* level) = 0;
    virtual void OnLevelCompleted(const Level* level, float score) = 0;
    virtual void OnLevelFailed(const Level* level, float score) = 0;

    // The level's index, or 0 without a level.
    static int GetLevelIndex(const Level* level) { return level ? level->LevelIndex() : 0; }
    // "Level_" and the index, or "Level_0" without a level.
    static std::string GetLevelName(const Level* level) { return level ? level->LevelName() : "Level_0"; }
    // A score as the services receive it in texts: the shortest form that reads back the same.
    static std::string ScoreText(float score);

protected:
    void OnFirstFrame() override;
    void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode loadSceneMode) override;

    engine::Ref<Modules::LevelManager> levelMgr;
    engine::Ref<Modules::ScoreManager> scoreMgr;

private:
    engine::Ref<Framework::GameflowManager> hookedGameflow;
    bool hasHadFirstFrame = false;

private:
    void HookCurrentGameflow();
    const Level* CurrentLevel() const { return levelMgr ? levelMgr->CurrentLevel() : nullptr; }
    float CurrentScore() const { return scoreMgr ? scoreMgr->CurrentScore() : 0.0f; }
    void OnPlayingStateEntered();
    void OnWinStateEntered();
    void OnLoseStateEntered();
};

}  // namespace Quorvix::Analytics
