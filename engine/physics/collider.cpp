/*
 * Connects a collider component to the physics world: enabling registers it, disabling removes it,
 * and a changed setting asks for its shape to be rebuilt. The world's record, present only while
 * registered, decides whether queries read live physics data or work from the transform.
 */
#include "engine/physics/collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_records.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

ENGINE_DEFINE_TYPE(Collider, "Collider") {
    type.Field("center", &Collider::center_);
    type.Field("isTrigger", &Collider::isTrigger_);
}

void Collider::SetTrigger(bool trigger) {
    // An unchanged value returns early, which spares a rebuild.
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
    if (!IsFinite(center)) {
        log::Warning("refused a collider centre that is not a finite number on '" + gameObject().name() +
                     "'");
        return;
    }
    center_ = center;
    ShapeChanged();
}

RigidBody* Collider::attachedRigidbody() const {
    return record_ && record_->body ? record_->body->body : nullptr;
}

Bounds Collider::bounds() const {
    std::unique_ptr<btCollisionShape> temporary;
    const btCollisionShape* shape = record_ ? record_->shape.get() : nullptr;
    btTransform pose = record_ ? record_->pose : btTransform::getIdentity();
    if (!record_) {
        const Transform& t = transform();
        // Outside the world there is no stored shape, so one is built for this call and freed on
        // return.
        temporary = MakeShape(t.lossyScale());
        shape = temporary.get();
        pose = btTransform(ToBullet(t.rotation()), ToBullet(t.TransformPoint(center_)));
    }
    // Without a shape the result is a zero-sized box at the origin.
    if (!shape) return {};
    btVector3 min, max;
    shape->getAabb(pose, min, max);
    return {FromBullet(min), FromBullet(max)};
}

void Collider::OnEnable() {
    if (auto* physics = world().Get<PhysicsWorld>()) physics->AddCollider(*this);
}

void Collider::OnDisable() {
    if (auto* physics = world().Get<PhysicsWorld>()) physics->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
    // An unregistered collider needs nothing here: its settings are read when a shape is next
    // made.
    if (!record_) return;
    if (auto* physics = world().Get<PhysicsWorld>()) physics->RebuildCollider(*this);
}

}  // namespace engine
