/*
 * Turns the size settings of box, sphere and capsule colliders into Bullet shapes for a given
 * scale. A setter refuses a negative or non-finite length with a warning and keeps the old value;
 * an accepted value is stored first and then announced through ShapeChanged. The fields are also
 * registered by member pointer, a route that skips the setters' checks. So Validate reports bad
 * values, and MakeShape replaces them to hand Bullet finite, non-zero sizes.
 */
#include "engine/physics/shape_colliders.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/physics/bullet_records.h"

ENGINE_ENUM_NAMES(engine::CapsuleCollider::Axis, {{engine::CapsuleCollider::Axis::X, "X"},
                                                  {engine::CapsuleCollider::Axis::Y, "Y"},
                                                  {engine::CapsuleCollider::Axis::Z, "Z"}});

namespace engine {

namespace {

// Bullet needs a shape with some volume; degenerate sizes become this thin instead.
constexpr float kMinExtent = 1e-4f;

// Zero passes: MakeShape later raises it to kMinExtent.
bool UsableLength(float value) {
    return std::isfinite(value) && value >= 0;
}

// Compares magnitudes, so a mirrored (negative) scale counts by its size.
float LargestAbs(const Vec3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

void RefuseLength(const Component& where, const char* what) {
    log::Warning(std::string("refused a collider ") + what + " that is negative or not a finite number on '" +
                 where.gameObject().name() + "'");
}

}  // namespace

ENGINE_DEFINE_TYPE(BoxCollider, "BoxCollider") {
    type.Field("size", &BoxCollider::size_);
}

void BoxCollider::SetSize(const Vec3& size) {
    if (!UsableLength(size.x) || !UsableLength(size.y) || !UsableLength(size.z))
        return RefuseLength(*this, "size");
    size_ = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vec3& scale) const {
    // Bullet takes half extents. Size (1, 1, 1) at scale (2, 1, -3) gives (1, 0.5, 1.5).
    Vec3 half = glm::abs(size_ * scale) * 0.5f;
    half = glm::max(half, Vec3(kMinExtent));
    // One non-finite axis turns the whole box into a unit cube.
    if (!IsFinite(half)) half = Vec3(0.5f);
    return std::make_unique<btBoxShape>(ToBullet(half));
}

void BoxCollider::Validate(ValidationReport& report) const {
    if (!UsableLength(size_.x) || !UsableLength(size_.y) || !UsableLength(size_.z))
        report.Problem(*this, "size must be finite and not negative");
}

ENGINE_DEFINE_TYPE(SphereCollider, "SphereCollider") {
    type.Field("radius", &SphereCollider::radius_);
}

void SphereCollider::SetRadius(float radius) {
    if (!UsableLength(radius)) return RefuseLength(*this, "radius");
    radius_ = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vec3& scale) const {
    // A btSphereShape has one radius, so uneven scale cannot squash it: radius 0.5 at scale (1,
    // -4, 2) becomes 2.
    float r = std::abs(radius_) * LargestAbs(scale);
    if (!std::isfinite(r)) r = 0.5f;
    return std::make_unique<btSphereShape>(std::max(r, kMinExtent));
}

void SphereCollider::Validate(ValidationReport& report) const {
    if (!UsableLength(radius_)) report.Problem(*this, "radius must be finite and not negative");
}

ENGINE_DEFINE_TYPE(CapsuleCollider, "CapsuleCollider") {
    type.Field("radius", &CapsuleCollider::radius_);
    type.Field("height", &CapsuleCollider::height_);
    type.Field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::SetRadius(float radius) {
    if (!UsableLength(radius)) return RefuseLength(*this, "radius");
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!UsableLength(height)) return RefuseLength(*this, "height");
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis axis) {
    direction_ = axis;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Vec3& scale) const {
    Vec3 s = glm::abs(scale);
    float along = direction_ == Axis::X ? s.x : direction_ == Axis::Y ? s.y : s.z;
    // The caps must stay round, so the larger of the two cross-axis scales sets the radius.
    float across = direction_ == Axis::X   ? std::max(s.y, s.z)
                   : direction_ == Axis::Y ? std::max(s.x, s.z)
                                           : std::max(s.x, s.y);
    float r = std::max(std::abs(radius_) * across, kMinExtent);
    float h = std::abs(height_) * along;
    // Both values are replaced together, giving the same proportions as the default fields.
    if (!std::isfinite(r) || !std::isfinite(h)) r = 0.5f, h = 2;
    // A capsule shorter than its two caps is a sphere.
    float cylinder = std::max(h - 2 * r, 0.0f);
    // Bullet's length argument excludes the caps. With the default radius 0.5 and height 2 along
    // Y, scale (2, 3, 1) gives r = 1, h = 6 and a cylinder of 4.
    switch (direction_) {
        case Axis::X:
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case Axis::Z:
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        case Axis::Y:
            break;
    }
    // Plain btCapsuleShape runs along Y, so that axis leaves the switch and ends here.
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

void CapsuleCollider::Validate(ValidationReport& report) const {
    if (!UsableLength(radius_)) report.Problem(*this, "radius must be finite and not negative");
    if (!UsableLength(height_)) report.Problem(*this, "height must be finite and not negative");
}

}  // namespace engine
