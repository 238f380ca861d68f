#include "services/analytics/analytics_manager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/type_builder.h"
#include "framework/core/game_instance.h"
#include "framework/debug/debug.h"
#include "framework/state/game_state.h"

namespace Quorvix::Analytics {

ENGINE_DEFINE_TYPE(AnalyticsManager, "AnalyticsManager") {}

// The shortest decimal that reads back as `score`, written as std::to_chars writes a float
// (plain or with an exponent, whichever is shorter; plain on a tie). Built from printf and strtof
// because the browser toolchain's C++ library has no floating-point to_chars, and both builds
// must send the same texts.
std::string AnalyticsManager::ScoreText(float score) {
    if (std::isnan(score)) return "nan";
    if (std::isinf(score)) return score < 0 ? "-inf" : "inf";
    char scientific[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(scientific, sizeof(scientific), "%.*e", digits - 1, static_cast<double>(score));
        if (std::strtof(scientific, nullptr) == score) break;
    }
    // scientific: [-]d[.ddd]e(+|-)XX
    const std::string text = scientific;
    const size_t e = text.find('e');
    const bool negative = text[0] == '-';
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.') digits += text[i];
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string plain = negative ? "-" : "";
    if (exponent < 0) {
        plain += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (digits.size() <= static_cast<size_t>(exponent) + 1) {
        // A whole number: its exact digits are no longer than the shortest digits padded with
        // zeros, and closer.
        char whole[64];
        std::snprintf(whole, sizeof(whole), "%.0f", static_cast<double>(score));
        plain = whole;
    } else {
        plain += digits.substr(0, static_cast<size_t>(exponent) + 1) + "." +
                 digits.substr(static_cast<size_t>(exponent) + 1);
    }
    return plain.size() <= text.size() ? plain : text;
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
