/*
 * Builds and owns a scene's objects. Creation makes an object together with its Transform, links
 * the two both ways and appends the object to objects_, a flat list holding children as well as
 * roots; the tree itself lives in the transforms. Release and Adopt pass the owning pointer from
 * one scene to another.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

namespace {
uint64_t nextSceneHandle = 1;
}

Scene::Scene(World& world, std::string name, std::string path, int buildIndex)
    : world_(world),
      name_(std::move(name)),
      path_(std::move(path)),
      buildIndex_(buildIndex),
      handle_(nextSceneHandle++) {}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    // Objects already marked destroyed_ may sit in objects_ until the world's flush sweeps them
    // out, so they are skipped here.
    for (const auto& o : objects_)
        if (!o->transform().parent() && !o->destroyed_) roots.push_back(o.get());
    return roots;
}

GameObject* Scene::NewObject(std::string name, bool staged) {
    auto object = std::make_shared<GameObject>();
    GameObject* raw = object.get();
    raw->name_ = std::move(name);
    raw->scene_ = this;
    raw->staged_ = staged;
    auto transform = std::make_shared<Transform>();
    raw->transform_ = transform.get();
    transform->gameObject_ = raw;
    raw->componentHooks_ |= transform->Hooks();
    raw->components_.push_back(std::move(transform));
    raw->StampComponents();
    objects_.push_back(std::move(object));
    return raw;
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    GameObject* object = NewObject(std::move(name), false);
    if (parent) {
        object->transform().SetParent(parent, false);
    }
    // Needed for a root: with a parent, SetParent has already refreshed activity through the
    // world.
    object->RefreshActiveInHierarchy();
    return object;
}

void Scene::Adopt(std::shared_ptr<GameObject> object) {
    object->scene_ = this;
    objects_.push_back(std::move(object));
}

// Returns null for an object not in this scene; scene_ keeps pointing here until Adopt.
std::shared_ptr<GameObject> Scene::Release(GameObject* object) {
    auto it =
        std::find_if(objects_.begin(), objects_.end(), [object](const auto& o) { return o.get() == object; });
    if (it == objects_.end()) return nullptr;
    auto owned = std::move(*it);
    objects_.erase(it);
    return owned;
}

}  // namespace engine
