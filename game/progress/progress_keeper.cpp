/*
 * Keeps a player's progress in the world's Preferences and ties it to the level flow. On creation
 * the stored level is checked against the level manager's list and, when above 0, handed to the
 * runner flow. From the first frame on, level loads refresh the best-score text, and the end of
 * the win animation sends the result through RecordWin into the store and back out through
 * ShowBest. No progress value is cached: each query reads the preferences again.
 */
#include "game/progress/progress_keeper.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/text.h"
#include "framework/core/game_instance.h"
#include "game/character/runner_character.h"
#include "game/flow/runner_gameflow_manager.h"
#include "modules/level/level_manager.h"
#include "modules/level/level_ranking.h"
#include "modules/scoring/score_manager.h"

using Quorvix::Framework::GameInstance;
using Quorvix::Modules::LevelManager;

ENGINE_DEFINE_TYPE(ProgressKeeper, "ProgressKeeper") {
    type.Field("bestScoreText", &ProgressKeeper::bestScoreText)
        .Field("keyPrefix", &ProgressKeeper::keyPrefix);
}

// With the default prefix, the best score of level index 3 is kept under "progress.level3.best".
std::string ProgressKeeper::LevelKey(int levelIndex, const char* field) const {
    return Key("level" + std::to_string(levelIndex) + "." + field);
}

engine::Preferences* ProgressKeeper::Prefs() const {
    return world().Get<engine::Preferences>();
}

int ProgressKeeper::LevelCount() const {
    auto* manager = levelMgr.get();
    return manager ? static_cast<int>(manager->LevelPrefabs().size()) : 0;
}

int ProgressKeeper::LevelReached() const {
    auto* prefs = Prefs();
    const std::string key = Key("levelReached");
    // An absent key is an ordinary first run and gives 0; -1 is kept for a stored value that
    // cannot be used, which OnCreate reports.
    if (!prefs || !prefs->HasKey(key)) return 0;
    const double stored = prefs->GetNumber(key, -1);
    // Negating the whole test also rejects NaN, which fails each of these comparisons. With 5
    // levels, 0 to 4 pass, while 5 and 2.5 give -1. Without a level manager the count is 0, so no
    // value passes.
    if (!(stored >= 0 && stored < LevelCount() && stored == std::floor(stored))) return -1;
    return static_cast<int>(stored);
}

float ProgressKeeper::BestScore(int levelIndex) const {
    auto* prefs = Prefs();
    const double best = prefs ? prefs->GetNumber(LevelKey(levelIndex, "best"), -1) : -1;
    // The -1 for "no best" lies below 0, so a first win with a score of 0 still beats it in
    // RecordWin.
    return std::isfinite(best) && best >= 0 ? static_cast<float>(best) : -1.f;
}

int ProgressKeeper::Stars(int levelIndex) const {
    auto* prefs = Prefs();
    const int stars = prefs ? prefs->GetInt(LevelKey(levelIndex, "stars"), 0) : 0;
    return stars > 0 ? stars : 0;
}

void ProgressKeeper::RecordWin(int levelIndex, float score, int stars, int levelCount) {
    auto* prefs = Prefs();
    if (!prefs || levelIndex < 0 || !std::isfinite(score)) return;
    if (score > BestScore(levelIndex)) prefs->SetNumber(LevelKey(levelIndex, "best"), score);
    if (stars > Stars(levelIndex)) prefs->SetInt(LevelKey(levelIndex, "stars"), stars);
    // After the last level the list starts again, as the win panel's next button does.
    const int next = levelIndex + 1 < levelCount ? levelIndex + 1 : 0;
    // Unlike the two records above, this value is overwritten even by a lower one: winning level 1
    // again stores 2 although 4 was there. With 5 levels, winning level 4 stores 0.
    prefs->SetInt(Key("levelReached"), next);
    prefs->Save();
}

void ProgressKeeper::OnCreate() {
    flow.Reset(GameInstance::GetGameflowManager<RunnerGameflowManager>());
    // This reference must be set before LevelReached runs, because the range check takes the
    // number of levels from it.
    levelMgr.Reset(GameInstance::GetManager<LevelManager>(true));
    const int reached = LevelReached();
    if (reached < 0)
        engine::log::Warning("The stored progress is not valid; the game starts at the first level.");
    if (auto* runnerFlow = flow.get(); runnerFlow && reached > 0) runnerFlow->StartAtLevel(reached);
}

void ProgressKeeper::OnFirstFrame() {
    if (auto* manager = levelMgr.get()) {
        manager->onNewLevelLoaded.Add(this, &ProgressKeeper::OnNewLevelLoaded);
        // A level loaded before this subscription sends no further event for itself, so its best
        // score is shown directly.
        if (auto* level = manager->CurrentLevel()) ShowBest(level->LevelIndex());
    }
    if (auto* runner = GameInstance::GetCharacter<RunnerCharacter>())
        runner->OnWinAnimationOver.Add(this, &ProgressKeeper::OnWin);
}

void ProgressKeeper::OnNewLevelLoaded(LevelManager& manager) {
    if (auto* level = manager.CurrentLevel()) ShowBest(level->LevelIndex());
}

void ProgressKeeper::OnWin() {
    auto* manager = levelMgr.get();
    auto* level = manager ? manager->CurrentLevel() : nullptr;
    // Without a current level there is no index to store the result under, so nothing is recorded.
    if (!level) return;
    auto* scores = GameInstance::GetManager<Quorvix::Modules::ScoreManager>(true);
    const float score = scores ? scores->CurrentScore() : 0;
    auto* ranking = level->Ranking();
    const int stars = ranking ? ranking->GetRankIndexFromScore(score) : 0;
    RecordWin(level->LevelIndex(), score, stars, LevelCount());
    // Shown after RecordWin, so a new best appears at once.
    ShowBest(level->LevelIndex());
}

void ProgressKeeper::ShowBest(int levelIndex) {
    auto* text = bestScoreText.get();
    if (!text) return;
    const float best = BestScore(levelIndex);
    // std::lround rounds halves away from zero, so a best of 12.5 reads "BEST 13".
    text->SetText(best < 0 ? std::string()
                           : "BEST " + std::to_string(static_cast<long long>(std::lround(best))));
}
