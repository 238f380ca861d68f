/*
 * Keeps at most one level in play, tracked by currentLevel and the template it came from,
 * currentLevelPrefab. The index, reload and next-level calls only work out a template and a pose,
 * then go through the LoadLevel that takes all three. That one unloads the old level, builds the
 * new one staged, places it, activates it and only then tells listeners. Two checks look at the
 * list beforehand: Validate reads the template data without building, while CheckOnLoad really
 * builds each entry.
 */
#include "modules/level/level_manager.h"
#include "modules/level/level_progression.h"
#include "modules/level/level_ranking.h"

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

namespace {
// The root component of `type` (a registered type name or a subclass of it) in a template's root.
const engine::Json* RootComponent(const engine::Template& level, const engine::TypeInfo& type) {
    const engine::Json& root = level.root();
    auto components = root.find("components");
    if (components == root.end() || !components->is_array()) return nullptr;
    for (const engine::Json& c : *components) {
        auto name = c.find("type");
        if (name == c.end() || !name->is_string()) continue;
        // A name the registry does not know is passed over like an entry without a type, so the
        // search goes on to the components after it.
        const engine::TypeInfo* found = engine::TypeRegistry::Instance().Find(name->get<std::string>());
        if (found && found->Is(type)) return &c;
    }
    return nullptr;
}
}  // namespace

void LevelManager::Validate(engine::ValidationReport& report) const {
    if (levelPrefabs.empty()) report.Problem(*this, "levelPrefabs lists no level");
    for (size_t i = 0; i < levelPrefabs.size(); ++i) {
        const std::string entry = "levelPrefabs[" + std::to_string(i) + "]";
        const engine::TemplateRef& level = levelPrefabs[i];
        if (!level) {
            report.Problem(*this, entry + " is empty");
            continue;
        }
        const std::string where = entry + " (" + level->path() + ")";
        const engine::Json* root = RootComponent(*level, Level::StaticType());
        if (!root) {
            report.Problem(*this, where + ": its root has no Level component");
            continue;
        }
        auto index = root->find("levelIndex");
        const bool indexIsNumber = index != root->end() && index->is_number_integer();
        // A missing field counts as 0 and a value that is not an integer as -1, which matches no
        // place. So entry 0 passes without a levelIndex, entry 2 without one is reported as "not
        // set (0)", and 2.5 is reported anywhere.
        const long long stored = indexIsNumber ? index->get<long long>() : (index == root->end() ? 0 : -1);
        if (stored != static_cast<long long>(i))
            report.Problem(*this, where + ": levelIndex is " +
                                      (index == root->end() ? std::string("not set (0)") : index->dump()) +
                                      ", its place in the list is " + std::to_string(i));
        if (!RootComponent(*level, LevelProgression::StaticType()))
            report.Problem(*this, where + ": its root has no LevelProgression");
        if (!RootComponent(*level, LevelRanking::StaticType()))
            report.Problem(*this, where + ": its root has no LevelRanking");
    }
}

Level* LevelManager::LoadLevel(const engine::TemplateRef& levelPrefab, const engine::Vec3& position,
                               const engine::Quat& rotation) {
    // Tested before the unload, so an empty template leaves the level in play untouched.
    if (!levelPrefab) return nullptr;
    // Must come before the next assignment, because unloading clears currentLevelPrefab. From here
    // on the old level is gone, even if the new one fails to build.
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

    // Set only after activation: while the creation hooks run, CurrentLevelPrefab() already gives
    // the new template but CurrentLevel() does not yet give the new level.
    currentLevel.Reset(root->GetComponent<Level>());
    if (!currentLevel) {
        Debug::LogError("The level template " + levelPrefab->path() + " has no Level on its root object.",
                        this);
        // The object is already active at this point, so it is destroyed through the world and not
        // just dropped.
        world().Destroy(root);
        currentLevelPrefab.reset();
        return nullptr;
    }
    // Done before the event, so listeners find the level under the manager's object.
    root->transform().SetParent(&transform(), true);
    onNewLevelLoaded.Raise(*this);
    return currentLevel.get();
}

void LevelManager::CheckOnLoad(std::vector<std::string>& problems) {
    // Cleared first, so a repeated check does not keep the result of an earlier one.
    levelListProblem.clear();
    unbuildableLevelIndex = -1;
    for (size_t i = 0; i < levelPrefabs.size(); ++i) {
        const engine::TemplateRef& levelPrefab = levelPrefabs[i];
        // Empty entries are skipped here; Validate is what reports them.
        if (!levelPrefab) continue;
        std::string problem = CheckLevelTemplate(world(), gameObject().scene(), *levelPrefab);
        if (problem.empty()) continue;
        problems.push_back("level " + std::to_string(i) + " cannot be built: " + problem);
        // Keeps the first failure only, while `problems` receives each one. If entries 1 and 3
        // fail, two lines are added and the index stays 1.
        if (unbuildableLevelIndex < 0) {
            unbuildableLevelIndex = static_cast<int>(i);
            levelListProblem = problems.back();
        }
    }
}

void LevelManager::UnloadCurrentLevel() {
    if (!currentLevel) {
        // The instance may have been destroyed behind the manager's back; forget its template too.
        currentLevelPrefab.reset();
        return;
    }
    // A second reference, so that the level can still be handed to the event after currentLevel is
    // cleared. This relies on Release putting off the destruction; an override must also leave the
    // object readable until the event has been raised.
    engine::Ref<Level> released = currentLevel;
    released->Release();
    // Both fields are cleared before the event, so a listener that asks for the current level gets
    // null, and one that loads a level does not have its result wiped afterwards.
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
    // A copy is needed: LoadLevel takes the template by reference, and its unload step resets
    // currentLevelPrefab before the build.
    engine::TemplateRef levelPrefab = currentLevelPrefab;
    engine::Vec3 position = transform().position();
    engine::Quat rotation = transform().rotation();
    // The pose is read before LoadLevel, which releases the level it comes from.
    if (useCurrentLevelPosAndRot) {
        position = currentLevel->transform().position();
        rotation = currentLevel->transform().rotation();
    }
    if (!LoadLevel(levelPrefab, position, rotation)) return false;
    onLevelReloaded.Raise(*this);
    return true;
}

// With three entries, level 0 gives entry 1 and level 2 gives null. An index past the end trips
// the assertion and also ends in null.
engine::TemplateRef LevelManager::GetNextLevel(const Level* level) const {
    if (!level) return nullptr;
    int count = static_cast<int>(levelPrefabs.size());
    Debug::Assert(level->levelIndex < count, "Bad level index, refresh the level indices.", this);
    // Has to return here: -1 would pass the test below and yield entry 0 as the next level.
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
    // Without a level in play this passes null, gets an empty template back and returns false.
    engine::TemplateRef next = GetNextLevel(currentLevel.get());
    if (!next) return false;
    return LoadLevel(next, position, rotation) != nullptr;
}

}  // namespace Quorvix::Modules
