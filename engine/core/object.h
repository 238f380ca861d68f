// The base of everything that has an identity and a type description: scene objects,
// components and data assets.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/type_info.h"

namespace engine {

class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const TypeInfo& GetType() const = 0;
    static const TypeInfo& StaticType();

    // A number unique to this object for the whole run; never reused.
    uint64_t InstanceId() const { return instanceId_; }
    // True once the object has really been destroyed (at the end of the frame that asked for it).
    bool IsDestroyed() const { return destroyed_; }

    // Lives of a reused object (a pooled copy handed out, returned, handed out again). A listener
    // this object adds to an event while a life runs is dropped when that life ends; listeners it
    // added outside any life (on creation, while waiting in a pool) stay. Objects that are never
    // reused never start a life, so their listeners follow only their destruction.
    void BeginLife() {
        if (!(lifeEpoch_ & 1u)) ++lifeEpoch_;
    }
    void EndLife() {
        if (lifeEpoch_ & 1u) ++lifeEpoch_;
    }
    // Odd while a life runs; changes at every start and end of one.
    uint32_t LifeEpoch() const { return lifeEpoch_; }

protected:
    friend class World;
    friend class Scene;
    friend class GameObject;
    friend class SceneBuilder;
    bool destroyed_ = false;

private:
    uint64_t instanceId_;
    uint32_t lifeEpoch_ = 0;
};

// Casts an object to T when its registered type is T or a subclass of T; null otherwise.
template <class T>
T* Cast(Object* object) {
    if (!object || !object->GetType().Is(T::StaticType())) return nullptr;
    return dynamic_cast<T*>(object);
}
template <class T>
const T* Cast(const Object* object) {
    if (!object || !object->GetType().Is(T::StaticType())) return nullptr;
    return dynamic_cast<const T*>(object);
}

}  // namespace engine
