// Remembers a player's progress in the preferences: the level the game goes on from, and each
// level's best score and stars. On the game scene it makes the runner flow start at the level
// reached and shows the current level's best score; a scene without it starts at the first level.
//
// Stored keys (numbers): "<keyPrefix>.levelReached", "<keyPrefix>.level<N>.best" and
// "<keyPrefix>.level<N>.stars" with N the level index. A value that is missing, not a number or
// out of range counts as no progress: the game starts at the first level and says so once.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
class Preferences;
}  // namespace engine
namespace Quorvix::Modules {
class LevelManager;
}

class RunnerGameflowManager;
class RunnerCharacter;

class ProgressKeeper : public engine::Component {
    ENGINE_OBJECT(ProgressKeeper, engine::Component)

    // The level the next run of the game starts at (0 without stored progress).
    int LevelReached() const;
    // The best score stored for a level, or a negative number when it has none.
    float BestScore(int levelIndex) const;
    int Stars(int levelIndex) const;

    // Records a won level: best score and stars kept at their highest, the level reached set to
    // the one that follows, and the store written at once.
    void RecordWin(int levelIndex, float score, int stars, int levelCount);

    // Shows "BEST <score>" for the level in play; empty while the level has no best score.
    engine::Ref<engine::Text> bestScoreText;
    std::string keyPrefix = "progress";

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    std::string Key(const std::string& name) const { return keyPrefix + "." + name; }
    std::string LevelKey(int levelIndex, const char* field) const;
    engine::Preferences* Prefs() const;
    int LevelCount() const;
    void OnNewLevelLoaded(Quorvix::Modules::LevelManager& manager);
    void OnWin();
    void ShowBest(int levelIndex);

    engine::Ref<RunnerGameflowManager> flow;
    engine::Ref<Quorvix::Modules::LevelManager> levelMgr;
};
