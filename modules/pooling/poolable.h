// A copy of a template that a pool hands out and takes back: returned copies are deactivated and
// kept for the next request instead of being destroyed.
//
// Every pooled template carries a Poolable on its root, and so does every copy made from it. A
// copy alternates between handed out (active, IsReleased false) and waiting (inactive, under the
// store's anchor, IsReleased true). Templates and hand-placed objects keep IsReleased true.
//
// A returned copy keeps nothing of its previous life: the tweens, timers and routines of its
// objects and components are stopped and the listeners they added while handed out are dropped.
// Subscriptions made on creation stay, so a component can hear every hand-out through
// onInstantiated (that is how Lifetime restarts).
#pragma once

#include <deque>
#include <memory>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/data/scene_event.h"
#include "engine/data/template.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Quorvix::Modules {

class Poolable : public engine::Component {
    ENGINE_OBJECT(Poolable, engine::Component)

    // The store of one scene: for each template ever requested, the copies waiting for reuse,
    // oldest return first. It never destroys a copy and has no size limit.
    class InternalPrefabPool : public std::enable_shared_from_this<InternalPrefabPool> {
    public:
        // `anchor` is the parent of every copy made and returned; `world` makes the copies.
        InternalPrefabPool(engine::World& world, engine::GameObject* anchor);

        // An active copy at a world position and rotation: the earliest returned copy of that
        // template, or a new one under the anchor when none waits. Null (reported) for an empty
        // template or one that cannot be built.
        Poolable* Instantiate(const engine::TemplateRef& prefab, const engine::Vec3& position,
                              const engine::Quat& rotation = engine::Quat(1, 0, 0, 0));
        // Takes a copy back: under the anchor, keeping its world placement (`worldPositionStays`)
        // or its local one. A second return is ignored; an object no pool made is destroyed.
        void Release(Poolable* poolable, bool worldPositionStays);
        // Forgets every template and every waiting copy (those stay in the scene, never reused).
        void Clear();

        engine::GameObject* Anchor() const;
        // The copies of `prefab` waiting for reuse, or null when the template was never requested.
        const std::deque<engine::Ref<Poolable>>* WaitingCopies(const engine::TemplateRef& prefab) const;

    private:
        engine::World& world_;
        engine::Ref<engine::GameObject> anchor_;
        std::unordered_map<engine::TemplateRef, std::deque<engine::Ref<Poolable>>> pools_;
    };

    // Back to the store that made this copy; an object no store made is destroyed.
    void Release(bool worldPositionStays);

    // The template this copy was made from; empty on templates and hand-placed objects.
    const engine::TemplateRef& BasePrefab() const { return basePrefab; }
    bool IsReleased() const { return isReleased; }
    // True when a store made this copy.
    bool HasSourcePool() const { return !sourcePool.expired(); }

    // Raised at every hand-out, after onInstantiated.
    engine::SceneEvent onInstantiatedEvent;
    // Raised at every return, after onReleased.
    engine::SceneEvent onReleasedEvent;
    // Raised at every hand-out with this copy, once it is active.
    engine::Event<Poolable&> onInstantiated;
    // Raised at every return with this copy, once it is inactive.
    engine::Event<Poolable&> onReleased;

private:
    friend class InternalPrefabPool;
    // The hand-out step: activate, mark handed out, start a new life, raise the events.
    void OnInstantiated();
    // The return step: deactivate, end the life, mark waiting, raise the events.
    void OnReleased();

    bool isReleased = true;
    std::weak_ptr<InternalPrefabPool> sourcePool;
    engine::TemplateRef basePrefab;
};

using InternalPrefabPool = Poolable::InternalPrefabPool;

}  // namespace Quorvix::Modules
