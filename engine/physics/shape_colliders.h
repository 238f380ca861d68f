// The three collider shapes: box, sphere and capsule. Sizes are in the object's local units and
// grow with its world scale.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
    ENGINE_OBJECT(BoxCollider, Collider)

    // Full edge lengths along the local axes.
    Vec3 size() const { return size_; }
    void SetSize(const Vec3& size);

    std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const override;
    void Validate(ValidationReport& report) const override;

private:
    Vec3 size_{1, 1, 1};
};

class SphereCollider final : public Collider {
    ENGINE_OBJECT(SphereCollider, Collider)

    float radius() const { return radius_; }
    void SetRadius(float radius);

    // Scaled by the largest of the three scale factors.
    std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const override;
    void Validate(ValidationReport& report) const override;

private:
    float radius_ = 0.5f;
};

// A cylinder with half-sphere caps; `height` is the full length, caps included.
class CapsuleCollider final : public Collider {
    ENGINE_OBJECT(CapsuleCollider, Collider)

    enum class Axis { X, Y, Z };

    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    Axis direction() const { return direction_; }
    void SetDirection(Axis axis);

    std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const override;
    void Validate(ValidationReport& report) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2;
    Axis direction_ = Axis::Y;
};

}  // namespace engine
