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

protected:
    friend class World;
    friend class Scene;
    friend class GameObject;
    friend class SceneBuilder;
    bool destroyed_ = false;

private:
    uint64_t instanceId_;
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
