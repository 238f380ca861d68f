// Plain values that physics hands to components: contact records, query hits and options.
//
// Units are world units, seconds and kilograms; directions are world space. Records are valid for
// the callback or the frame phase that produced them: keep what you need, not the record.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Collider;
class RigidBody;
class GameObject;

// A set of physics layers: bit n stands for layer n (0..31).
using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
// True when bit `layer` (taken modulo 32) of the mask is set.
inline bool ContainsLayer(LayerMask mask, int layer) {
    return (mask >> (static_cast<unsigned>(layer) & 31u)) & 1u;
}

// How a force call changes a body's motion.
enum class ForceMode {
    Force,           // newtons, applied over the next physics step (scaled by mass)
    Acceleration,    // like Force, but independent of mass
    Impulse,         // newton-seconds, applied at once (scaled by mass)
    VelocityChange,  // like Impulse, but independent of mass
};

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal,  // as PhysicsWorld::queriesHitTriggers says
    Ignore,
    Collide,
};

// One point where two colliders touch.
struct ContactPoint {
    Vec3 point{0};
    // Points away from the other collider, towards the collider that receives the record.
    Vec3 normal{0};
    // Negative when the two shapes overlap.
    float separation = 0;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

// What a collision hook receives: the other side of a contact between two solid colliders.
struct Collision {
    Ref<Collider> collider;      // the other collider
    Ref<GameObject> gameObject;  // the other collider's object
    Ref<RigidBody> rigidbody;    // the other collider's body; empty when it has none
    std::vector<ContactPoint> contacts;
    // Total impulse the solver applied in this step to keep the pair apart, as it acts on the
    // receiver (newton-seconds). Zero on exit.
    Vec3 impulse{0};
    // Velocity of the other collider relative to the receiver, taken before the step's solve.
    Vec3 relativeVelocity{0};

    size_t contactCount() const { return contacts.size(); }
};

// One result of a ray or sphere query.
struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};
    // From the query's origin along its direction to the hit (for a sphere, to its centre then).
    float distance = 0;
    Ref<Collider> collider;
    Ref<RigidBody> rigidbody;
};

}  // namespace engine
