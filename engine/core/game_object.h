// A scene object: name, layer, active flag, a Transform and a list of components.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;
class World;

class GameObject final : public Object {
    ENGINE_OBJECT(GameObject, Object)
    GameObject();
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Physics layer 0..31; values outside are clamped.
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }
    World& world() const;
    // True until the end of the frame in which Destroy was asked.
    bool IsPendingDestroy() const { return pendingDestroy_; }

    // Adds a component; on an object active in the hierarchy its OnCreate (and OnEnable) run now.
    template <class T>
    T* AddComponent() {
        auto component = std::make_shared<T>();
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    Component* AddComponent(const TypeInfo& type);

    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    // Whether a component on this object (destroyed ones until the end of their frame) overrides
    // `hook`: contact passes ask it for every touching pair, so it is kept rather than searched.
    bool AnyComponentOverrides(ComponentHook hook) const { return (componentHooks_ & hook) != 0; }
    // Changes whenever a component is added to this object or removed from it, and no two objects
    // of a world ever share one: a component found on this object is still there while it is the same.
    uint64_t componentsStamp() const { return componentsStamp_; }

    // Lookups. `exact` asks for the class itself; otherwise a subclass at any depth also matches.
    Component* GetComponent(const TypeInfo& type, bool exact = false) const;
    std::vector<Component*> GetComponents(const TypeInfo& type, bool exact = false) const;
    // This object and its descendants, depth-first, parents before children.
    Component* GetComponentInChildren(const TypeInfo& type, bool includeInactive = false) const;
    std::vector<Component*> GetComponentsInChildren(const TypeInfo& type, bool includeInactive = false) const;
    // This object and its ancestors, nearest first.
    Component* GetComponentInParent(const TypeInfo& type, bool includeInactive = false) const;
    std::vector<Component*> GetComponentsInParent(const TypeInfo& type, bool includeInactive = false) const;

    template <class T>
    T* GetComponent() const {
        return static_cast<T*>(GetComponent(T::StaticType()));
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        return Downcast<T>(GetComponents(T::StaticType()));
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return static_cast<T*>(GetComponentInChildren(T::StaticType(), includeInactive));
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        return Downcast<T>(GetComponentsInChildren(T::StaticType(), includeInactive));
    }
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        return static_cast<T*>(GetComponentInParent(T::StaticType(), includeInactive));
    }
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
        return Downcast<T>(GetComponentsInParent(T::StaticType(), includeInactive));
    }

private:
    friend class Scene;
    friend class World;
    friend class Transform;
    friend class Component;
    friend class SceneBuilder;

    template <class T>
    static std::vector<T*> Downcast(const std::vector<Component*>& in) {
        std::vector<T*> out;
        out.reserve(in.size());
        for (auto* c : in) out.push_back(static_cast<T*>(c));
        return out;
    }
    void Attach(std::shared_ptr<Component> component);
    void RefreshActiveInHierarchy();
    void RecountComponentHooks();
    void StampComponents();
    void CollectChildren(const TypeInfo& type, bool includeInactive, bool firstOnly,
                         std::vector<Component*>& out) const;

    std::string name_ = "GameObject";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool staged_ = false;  // built by the loader, hooks not yet run
    bool pendingDestroy_ = false;
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::shared_ptr<Component>> components_;
    uint32_t componentHooks_ = 0;  // the union of the components' overridden hooks
    uint64_t componentsStamp_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject().GetComponent<T>();
}

}  // namespace engine
