#include "services/analytics/analytics_manager.h"

#include <charconv>

#include "engine/core/type_builder.h"
#include "framework/core/game_instance.h"
#include "framework/debug/debug.h"
#include "framework/state/game_state.h"

namespace Quorvix::Analytics {

ENGINE_DEFINE_TYPE(AnalyticsManager, "AnalyticsManager") {}

std::string AnalyticsManager::ScoreText(float score) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), score);
    if (error != std::errc()) return "0";
    return std::string(buffer, end);
}

void AnalyticsManager::OnFirstFrame() {
    PrivacyMgrDependantPersistentManager::OnFirstFrame();
    HookCurrentGameflow();
}

void AnalyticsManager::OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode loadSceneMode) {
    PrivacyMgrDependantPersistentManager::OnSceneLoaded(scene, loadSceneMode);
    // Before the first frame the first-frame step does this, after the privacy step.
    if (IsCreated() && hasHadFirstFrame) HookCurrentGameflow();
}

void AnalyticsManager::HookCurrentGameflow() {
    hasHadFirstFrame = true;
    auto* gameflow = Framework::GameInstance::GameflowMgr();
    if (!gameflow || gameflow == hookedGameflow.get()) return;
    hookedGameflow.Reset(gameflow);
    levelMgr.Reset(Framework::GameInstance::GetManager<Modules::LevelManager>(true));
    scoreMgr.Reset(Framework::GameInstance::GetManager<Modules::ScoreManager>(true));

    auto* playing = gameflow->GetGameState<Framework::PlayingGameStateBase>(true);
    auto* win = gameflow->GetGameState<Framework::WinGameStateBase>(true);
    auto* lose = gameflow->GetGameState<Framework::LoseGameStateBase>(true);
    Debug::Assert(playing != nullptr, "There is no playing game state: level starts are not reported.", this);
    Debug::Assert(win != nullptr, "There is no win game state: level completions are not reported.", this);
    if (playing) playing->onEnter.Add(this, &AnalyticsManager::OnPlayingStateEntered);
    if (win) win->onEnter.Add(this, &AnalyticsManager::OnWinStateEntered);
    if (lose) lose->onEnter.Add(this, &AnalyticsManager::OnLoseStateEntered);
}

void AnalyticsManager::OnPlayingStateEntered() {
    const Level* level = CurrentLevel();
    OnLevelLoaded(level);
    OnLevelStarted(level);
}

void AnalyticsManager::OnWinStateEntered() {
    OnLevelCompleted(CurrentLevel(), CurrentScore());
}

void AnalyticsManager::OnLoseStateEntered() {
    OnLevelFailed(CurrentLevel(), CurrentScore());
}

}  // namespace Quorvix::Analytics
