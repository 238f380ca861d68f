/*
 * Keeps a scene object's component list in step with two values derived from it, a hook mask and a
 * change stamp, and works out its effective active state from its ancestors. Components enter
 * through Attach, which updates mask and stamp before the world is asked to create the component.
 * Searches walk the component lists along the Transform tree and return raw pointers that the
 * lists own.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"

namespace engine {

ENGINE_DEFINE_TYPE(GameObject, "GameObject") {
    type.Method("SetActive", &GameObject::SetActive);
}

GameObject::GameObject() = default;
GameObject::~GameObject() = default;

World& GameObject::world() const {
    return scene_->world();
}

void GameObject::SetLayer(int layer) {
    layer_ = std::clamp(layer, 0, 31);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A staged object only has the flags of its subtree recomputed here; otherwise the world is
    // told, once activeSelf_ holds the new value.
    if (staged_) {
        RefreshActiveInHierarchy();
        return;
    }
    world().OnHierarchyActivityChanged(this);
}

// Reads the parent's stored flag instead of climbing to the root, so the parent must be current
// first; setting this object before recursing keeps that order.
void GameObject::RefreshActiveInHierarchy() {
    Transform* parent = transform_->parent();
    activeInHierarchy_ = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    for (Transform* child : transform_->children()) child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::RecountComponentHooks() {
    // Starts from zero because a departing component's bit may still be needed by another; Attach
    // can just OR bits in.
    componentHooks_ = 0;
    for (const auto& c : components_) componentHooks_ |= c->Hooks();
}

void GameObject::StampComponents() {
    // The counter is the world's, not the object's, so two objects do not draw the same stamp.
    componentsStamp_ = ++world().componentsStamps_;
}

void GameObject::Attach(std::shared_ptr<Component> component) {
    component->gameObject_ = this;
    // Taken before the move below empties the shared pointer.
    Component* raw = component.get();
    components_.push_back(std::move(component));
    componentHooks_ |= raw->Hooks();
    StampComponents();
    if (dynamic_cast<Transform*>(raw)) return;
    // A staged, inactive or pending-destroy object only stores the component.
    if (!staged_ && activeInHierarchy_ && !pendingDestroy_) world().CreateComponent(raw);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.Is(Component::StaticType()) || type.IsAbstract() || &type == &Transform::StaticType()) {
        log::Error("cannot add a component of type '" + type.Name() + "'");
        return nullptr;
    }
    auto object = type.Create();
    // The Is check above is what makes this unchecked cast valid.
    auto component = std::static_pointer_cast<Component>(object);
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
}

Component* GameObject::GetComponent(const TypeInfo& type, bool exact) const {
    for (const auto& c : components_) {
        const TypeInfo& t = c->GetType();
        if (exact ? &t == &type : t.Is(type)) return c.get();
    }
    return nullptr;
}

std::vector<Component*> GameObject::GetComponents(const TypeInfo& type, bool exact) const {
    std::vector<Component*> out;
    for (const auto& c : components_) {
        const TypeInfo& t = c->GetType();
        if (exact ? &t == &type : t.Is(type)) out.push_back(c.get());
    }
    return out;
}

void GameObject::CollectChildren(const TypeInfo& type, bool includeInactive, bool firstOnly,
                                 std::vector<Component*>& out) const {
    // Either return prunes the whole subtree. A staged object is judged by activeSelf_ alone, so
    // inactive ancestors above the starting object do not hide it.
    if (!includeInactive && !activeInHierarchy_ && !staged_) return;
    if (!includeInactive && staged_ && !activeSelf_) return;
    for (const auto& c : components_) {
        if (c->GetType().Is(type)) {
            out.push_back(c.get());
            if (firstOnly) return;
        }
    }
    for (Transform* child : transform_->children()) {
        child->gameObject().CollectChildren(type, includeInactive, firstOnly, out);
        // The recursion shares out, so a non-empty list means a deeper call found the match; a
        // firstOnly search must therefore start with an empty list.
        if (firstOnly && !out.empty()) return;
    }
}

Component* GameObject::GetComponentInChildren(const TypeInfo& type, bool includeInactive) const {
    std::vector<Component*> out;
    CollectChildren(type, includeInactive, true, out);
    return out.empty() ? nullptr : out.front();
}

std::vector<Component*> GameObject::GetComponentsInChildren(const TypeInfo& type,
                                                            bool includeInactive) const {
    std::vector<Component*> out;
    CollectChildren(type, includeInactive, false, out);
    return out;
}

Component* GameObject::GetComponentInParent(const TypeInfo& type, bool includeInactive) const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        // Skips this object but keeps climbing: an inactive child of an active parent still finds
        // the parent's component.
        if (!includeInactive && !go.activeInHierarchy_ && !go.staged_) continue;
        if (Component* c = go.GetComponent(type)) return c;
    }
    return nullptr;
}

std::vector<Component*> GameObject::GetComponentsInParent(const TypeInfo& type, bool includeInactive) const {
    std::vector<Component*> out;
    for (const Transform* t = transform_; t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        if (!includeInactive && !go.activeInHierarchy_ && !go.staged_) continue;
        for (Component* c : go.GetComponents(type)) out.push_back(c);
    }
    return out;
}

}  // namespace engine
