#include "modules/level/level_manager.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/data/loader.h"
#include "framework/debug/debug.h"
#include "modules/level/level_template_check.h"

namespace Quorvix::Modules {

ENGINE_DEFINE_TYPE(LevelManager, "LevelManager") {
    type.Field("levelPrefabs", &LevelManager::levelPrefabs);
}

Level* LevelManager::LoadLevel(const engine::TemplateRef& levelPrefab, const engine::Vec3& position,
                               const engine::Quat& rotation) {
    if (!levelPrefab) return nullptr;
    UnloadCurrentLevel();
    currentLevelPrefab = levelPrefab;

    // Built staged and placed before activation, so that the level's creation hooks see its pose.
    engine::SceneBuilder builder(world());
    engine::LoadResult built = builder.BuildTemplate(*levelPrefab, gameObject().scene(), nullptr);
    if (!built.ok() || built.roots.empty()) {
        Debug::LogError("The level template " + levelPrefab->path() + " could not be built: " + built.error,
                        this);
        currentLevelPrefab.reset();
        return nullptr;
    }
    engine::GameObject* root = built.roots.front();
    root->transform().SetPositionAndRotation(position, rotation);
    world().ActivateBuilt(built.roots);

    currentLevel.Reset(root->GetComponent<Level>());
    if (!currentLevel) {
        Debug::LogError("The level template " + levelPrefab->path() + " has no Level on its root object.",
                        this);
        world().Destroy(root);
        currentLevelPrefab.reset();
        return nullptr;
    }
    root->transform().SetParent(&transform(), true);
    onNewLevelLoaded.Raise(*this);
    return currentLevel.get();
}

void LevelManager::CheckOnLoad(std::vector<std::string>& problems) const {
    for (size_t i = 0; i < levelPrefabs.size(); ++i) {
        const engine::TemplateRef& levelPrefab = levelPrefabs[i];
        if (!levelPrefab) continue;
        std::string problem = CheckLevelTemplate(world(), gameObject().scene(), *levelPrefab);
        if (!problem.empty()) problems.push_back("level " + std::to_string(i) + " cannot be built: " + problem);
    }
}

void LevelManager::UnloadCurrentLevel() {
    if (!currentLevel) {
        // The instance may have been destroyed behind the manager's back; forget its template too.
        currentLevelPrefab.reset();
        return;
    }
    engine::Ref<Level> released = currentLevel;
    released->Release();
    currentLevel.Reset();
    currentLevelPrefab.reset();
    onLevelUnloaded.Raise(*this, *released);
}

Level* LevelManager::LoadLevel(const engine::TemplateRef& levelPrefab) {
    return LoadLevel(levelPrefab, transform().position(), transform().rotation());
}

Level* LevelManager::LoadLevel(int levelIndex) {
    return LoadLevel(levelIndex, transform().position(), transform().rotation());
}

Level* LevelManager::LoadLevel(int levelIndex, const engine::Vec3& position, const engine::Quat& rotation) {
    if (levelIndex < 0 || static_cast<size_t>(levelIndex) >= levelPrefabs.size()) return nullptr;
    return LoadLevel(levelPrefabs[static_cast<size_t>(levelIndex)], position, rotation);
}

bool LevelManager::ReloadLevel(bool useCurrentLevelPosAndRot) {
    if (!currentLevel) return false;
    engine::TemplateRef levelPrefab = currentLevelPrefab;
    engine::Vec3 position = transform().position();
    engine::Quat rotation = transform().rotation();
    if (useCurrentLevelPosAndRot) {
        position = currentLevel->transform().position();
        rotation = currentLevel->transform().rotation();
    }
    if (!LoadLevel(levelPrefab, position, rotation)) return false;
    onLevelReloaded.Raise(*this);
    return true;
}

engine::TemplateRef LevelManager::GetNextLevel(const Level* level) const {
    if (!level) return nullptr;
    int count = static_cast<int>(levelPrefabs.size());
    Debug::Assert(level->levelIndex < count, "Bad level index, refresh the level indices.", this);
    if (level->levelIndex < 0) {
        Debug::LogError("Bad level index, refresh the level indices.", this);
        return nullptr;
    }
    if (level->levelIndex < count - 1) return levelPrefabs[static_cast<size_t>(level->levelIndex + 1)];
    return nullptr;
}

bool LevelManager::LoadNextLevel() {
    return LoadNextLevel(transform().position(), transform().rotation());
}

bool LevelManager::LoadNextLevel(const engine::Vec3& position, const engine::Quat& rotation) {
    engine::TemplateRef next = GetNextLevel(currentLevel.get());
    if (!next) return false;
    return LoadLevel(next, position, rotation) != nullptr;
}

}  // namespace Quorvix::Modules
