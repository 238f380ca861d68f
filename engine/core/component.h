// The base of every behaviour attached to a scene object.
//
// Hook guarantees:
// - OnCreate runs once, when the object is first active in the hierarchy, whether or not the
//   component is enabled. When a file or template is loaded, every object and component of it
//   exists and every setting and reference is filled before the first OnCreate runs.
// - OnEnable / OnDisable run on every change of "enabled and active in the hierarchy" after
//   creation; OnEnable follows OnCreate at once when the component starts enabled.
// - OnFirstFrame runs once, in the first frame after the component was created, before its first
//   OnUpdate, and only once it is enabled (a component enabled later has it then).
// - OnUpdate, OnLateUpdate, OnFixedUpdate and contact hooks run only while enabled and active.
// - OnDestroyed runs for every component whose OnCreate ran, at the end of the frame in which its
//   object (or it) was destroyed; handles to it read as empty afterwards.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Scene;
struct Time;
class Collider;
struct Collision;

// The overridable hooks that the frame's passes and contact delivery skip for types without them.
enum ComponentHook : uint32_t {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookFixedUpdate = 1u << 2,
    kHookTriggerEnter = 1u << 3,
    kHookTriggerStay = 1u << 4,
    kHookTriggerExit = 1u << 5,
    kHookCollisionEnter = 1u << 6,
    kHookCollisionStay = 1u << 7,
    kHookCollisionExit = 1u << 8,
};

// Problems found by the edit-time check (`balance-runner validate`).
class ValidationReport {
public:
    void Problem(const Component& where, std::string message);
    const std::vector<std::string>& Problems() const { return problems_; }

private:
    std::vector<std::string> problems_;
};

class Component : public Object {
    ENGINE_OBJECT(Component, Object)
    virtual ~Component() = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;
    const Time& time() const;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, created, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const { return liveNotified_; }
    bool IsCreated() const { return created_; }
    // Whether this component's class overrides `hook` (a class its type does not describe, such
    // as an unregistered subclass, counts as overriding every hook).
    bool Overrides(ComponentHook hook) const { return (Hooks() & hook) != 0; }
    // Destroy was called on this component and the end of the frame has not come yet.
    bool IsPendingDestroy() const { return pendingDestroy_; }

    // A handle to this component as T (empty if it is not a T).
    template <class T = Component>
    Ref<T> Self() const {
        return Ref<T>(Cast<T>(const_cast<Component*>(this)));
    }

    // Shortcuts to the object's lookups.
    template <class T>
    T* GetComponent() const;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Hooks, in their documented order.
    virtual void OnCreate() {}
    virtual void OnFirstFrame() {}
    virtual void OnDestroyed() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The edit-time check: report what is wrong with this component's settings.
    virtual void Validate(ValidationReport& /*report*/) const {}
    // The load-time check, run on every component of a scene file once its objects are built and
    // before any hook runs: add a line for each piece of data this component refers to that the
    // scene cannot run without (a level template that cannot be built). The component may keep
    // what it found, to act on it once the scene runs. By default a scene with any such problem
    // does not load and its error is the first line; see World::SetLoadChecksFail. Keep it cheap:
    // it runs on every load.
    virtual void CheckOnLoad(std::vector<std::string>& /*problems*/) {}

private:
    uint32_t Hooks() const { return hooksKnown_ ? hooks_ : FindHooks(); }
    uint32_t FindHooks() const;

    friend class GameObject;
    friend class World;
    friend class Scene;
    friend class SceneBuilder;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool liveNotified_ = false;  // whether OnEnable has been called without a matching OnDisable
    bool firstFrameDone_ = false;
    bool pendingDestroy_ = false;
    int64_t createdFrame_ = 0;
    size_t liveIndex_ = static_cast<size_t>(-1);
    mutable uint32_t hooks_ = 0;
    mutable bool hooksKnown_ = false;
};

}  // namespace engine
