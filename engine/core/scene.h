// A loaded scene: the scene objects it owns, its name, file and build index.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;
class GameObject;
class Transform;

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    Scene(World& world, std::string name, std::string path, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    // Position in the World's build list, or -1 for scenes made in code.
    int buildIndex() const { return buildIndex_; }
    // Unique for the run; a scene loaded again gets a new handle.
    uint64_t handle() const { return handle_; }
    World& world() const { return world_; }

    std::vector<GameObject*> GetRootGameObjects() const;
    size_t ObjectCount() const { return objects_.size(); }

    // A new active object in this scene, created at once.
    GameObject* CreateObject(std::string name = "GameObject", Transform* parent = nullptr);

private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    friend class SceneBuilder;

    GameObject* NewObject(std::string name, bool staged);
    void Adopt(std::shared_ptr<GameObject> object);
    std::shared_ptr<GameObject> Release(GameObject* object);

    World& world_;
    std::string name_;
    std::string path_;
    int buildIndex_;
    uint64_t handle_;
    std::vector<std::shared_ptr<GameObject>> objects_;
};

}  // namespace engine
