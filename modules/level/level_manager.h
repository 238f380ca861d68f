// Instantiates the scene's level templates one at a time, from an ordered list, and tells
// listeners when a level has been loaded, unloaded or reloaded.
//
// The level in play is a child of the manager's object. When a level is loaded while another is
// in play the events come in the order onLevelUnloaded, onNewLevelLoaded, and for a reload
// onLevelReloaded last.
#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/data/template.h"
#include "framework/core/manager.h"
#include "modules/level/level.h"

namespace Quorvix::Modules {

class LevelManager : public Framework::Manager {
    ENGINE_OBJECT(LevelManager, Framework::Manager)

    // The load itself; every other loading operation ends here. Null for an empty template.
    virtual Level* LoadLevel(const engine::TemplateRef& levelPrefab, const engine::Vec3& position,
                             const engine::Quat& rotation);
    // Releases the level in play, if any, and raises onLevelUnloaded.
    virtual void UnloadCurrentLevel();

    Level* LoadLevel(const engine::TemplateRef& levelPrefab);
    // Null when the index is outside the list.
    Level* LoadLevel(int levelIndex);
    Level* LoadLevel(int levelIndex, const engine::Vec3& position, const engine::Quat& rotation);
    // Replaces the level in play with a fresh copy of its template; false without a level in play.
    bool ReloadLevel(bool useCurrentLevelPosAndRot);
    // Loads the template after the level in play; false (and nothing changes) after the last one.
    bool LoadNextLevel();
    bool LoadNextLevel(const engine::Vec3& position, const engine::Quat& rotation);
    // The template that follows `level` in the list, or null.
    engine::TemplateRef GetNextLevel(const Level* level) const;

    Level* CurrentLevel() const { return currentLevel.get(); }
    const engine::TemplateRef& CurrentLevelPrefab() const { return currentLevelPrefab; }
    const std::vector<engine::TemplateRef>& LevelPrefabs() const { return levelPrefabs; }
    template <class T>
    T* GetCurrentLevel() const {
        return engine::Cast<T>(currentLevel.get());
    }

    // Builds every template of the list, staged, and reports each one that does not give a level:
    // the scene then fails to load with the first one's error, unless the world lets it load (see
    // World::SetLoadChecksFail); the manager keeps the first problem for LevelListProblem.
    void CheckOnLoad(std::vector<std::string>& problems) override;
    // The first level of the list that cannot be built, as the load-time check reported it, or
    // "" when every level builds. The game does not start a run while there is one.
    const std::string& LevelListProblem() const { return levelListProblem; }
    // The place in the list of that level, or -1.
    int UnbuildableLevelIndex() const { return unbuildableLevelIndex; }
    // The edit-time check of the level list: every entry set, each template's root a Level whose
    // levelIndex is its place in the list, with a LevelProgression and a LevelRanking beside it.
    void Validate(engine::ValidationReport& report) const override;

    // The level order: entry i is the template whose levelIndex is i.
    std::vector<engine::TemplateRef> levelPrefabs;

    engine::Event<LevelManager&> onNewLevelLoaded;
    engine::Event<LevelManager&, Level&> onLevelUnloaded;
    engine::Event<LevelManager&> onLevelReloaded;

private:
    engine::TemplateRef currentLevelPrefab;
    engine::Ref<Level> currentLevel;
    std::string levelListProblem;
    int unbuildableLevelIndex = -1;
};

}  // namespace Quorvix::Modules
