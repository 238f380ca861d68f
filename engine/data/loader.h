// Building scene objects from data: scene files, templates and copies of live objects.
//
// Every object and component is built and every setting and reference is filled before any
// creation hook runs; on an error nothing of the file is left in the world.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/type_info.h"
#include "engine/data/template.h"

namespace engine {

class World;
class Scene;
class GameObject;
class Transform;
class ValidationReport;

struct LoadResult {
    // The root objects built (staged: no hook has run), empty on error.
    std::vector<GameObject*> roots;
    // One line naming the file, object path and field; empty on success.
    std::string error;
    bool ok() const { return error.empty(); }
};

class SceneBuilder {
public:
    class Impl;
    explicit SceneBuilder(World& world) : world_(world) {}

    // Builds the objects of a scene file's text into `scene`, staged.
    LoadResult BuildScene(std::string_view text, const std::string& fileName, Scene& scene);
    LoadResult BuildSceneJson(const Json& file, const std::string& fileName, Scene& scene);
    // Builds one copy of a template, staged, under `parent` (or as a root of `scene`).
    LoadResult BuildTemplate(const Template& tmpl, Scene& scene, Transform* parent);
    // Builds a copy of a live object hierarchy, staged.
    LoadResult BuildCopy(const GameObject& original, Scene& scene, Transform* parent);

    // Removes staged objects again without running any hook (after an error, or for validate).
    static void DiscardStaged(World& world, const std::vector<GameObject*>& roots);

private:
    World& world_;
};

// The fuzzing entry point: builds a scene file's text into a new scene of `world`, added beside the
// loaded ones, and runs its creation hooks; returns the error line, or "" on success. On an error
// nothing of the text is left in the world.
std::string LoadSceneFromBytes(World& world, std::string_view bytes, const std::string& fileName);

// The edit-time check of one data file (scene, template, level template or asset): every load
// error and every component's Validate() problem, each as one line with file and object path.
std::vector<std::string> ValidateFile(World& world, const std::string& path);

}  // namespace engine
