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

    // Every template of the list must build into a level: a scene whose list holds one that
    // cannot fails to load, with that template's error.
    void CheckOnLoad(std::vector<std::string>& problems) const override;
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
};

}  // namespace Quorvix::Modules
