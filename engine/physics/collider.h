// The base of the shapes that take part in physics: a solid or trigger volume on a scene object.
//
// A collider is in the physics world while it is enabled and its object active. It belongs to the
// nearest enabled RigidBody on its object or an ancestor; without one (or with a kinematic one) it
// follows its transform, teleports included. Its layer is its object's layer.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class RigidBody;
struct ColliderRecord;

// An axis-aligned box in world space.
struct Bounds {
    Vec3 min{0};
    Vec3 max{0};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    // The point of the box nearest to `point` (the point itself when inside).
    Vec3 ClosestPoint(const Vec3& point) const { return glm::clamp(point, min, max); }
};

class Collider : public Component {
    ENGINE_OBJECT(Collider, Component)

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // The shape's centre in the object's local space.
    Vec3 center() const { return center_; }
    void SetCenter(const Vec3& center);

    // The rigid body this collider belongs to while it is in the physics world; null otherwise.
    RigidBody* attachedRigidbody() const;
    // The world-space box around the shape (its transform's placement when not in the world).
    Bounds bounds() const;
    // The point of the shape's bounding box nearest to `point`.
    Vec3 ClosestPointOnBounds(const Vec3& point) const { return bounds().ClosestPoint(point); }

    // Builds the Bullet shape for a world scale; the world keeps it.
    virtual std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Settings changed while in the world: rebuild the shape.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    Vec3 center_{0, 0, 0};
    bool isTrigger_ = false;
    ColliderRecord* record_ = nullptr;  // owned by the PhysicsWorld while registered
};

}  // namespace engine
