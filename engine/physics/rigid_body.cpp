/*
 * Checks and stores a rigid body's settings, and passes velocities, forces and sleep requests to
 * its Bullet body. State lives in two places: the component's own fields, and the Bullet body
 * reached through record_->rigid when there is one. Velocity and position reads prefer the Bullet
 * body and otherwise fall back to the field or the transform, while force, torque and sleep calls
 * do nothing without it. Setting changes are stored first and then reach PhysicsWorld through
 * SettingsChanged, except a kinematic switch, which asks for a rebuild.
 */
#include "engine/physics/rigid_body.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_records.h"
#include "engine/physics/physics_world.h"

namespace engine {

// These bind to the members, not to the setters, so the range checks in the setters play no part
// here; Validate tests mass and both drags separately.
ENGINE_DEFINE_TYPE(RigidBody, "RigidBody") {
    type.Field("mass", &RigidBody::mass_);
    type.Field("isKinematic", &RigidBody::isKinematic_);
    type.Field("useGravity", &RigidBody::useGravity_);
    type.Field("drag", &RigidBody::drag_);
    type.Field("angularDrag", &RigidBody::angularDrag_);
    type.Field("sleepThreshold", &RigidBody::sleepThreshold_);
    type.Field("velocity", &RigidBody::velocity_);
    type.Field("angularVelocity", &RigidBody::angularVelocity_);
}

namespace {

// Callers pass the condition for an acceptable value and return when this gives true, so a refused
// value leaves the body as it was.
bool Refused(const Component& where, bool ok, const char* what) {
    if (!ok)
        log::Warning(std::string("refused a rigid body ") + what + " on '" + where.gameObject().name() + "'");
    return !ok;
}

}  // namespace

void RigidBody::SetMass(float mass) {
    if (Refused(*this, std::isfinite(mass) && mass > 0, "mass that is not a positive number")) return;
    mass_ = mass;
    SettingsChanged();
}

void RigidBody::SetKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    // The live velocities must be copied out before the rebuild, because the getters fall back to
    // these fields once there is no Bullet body.
    if (record_ && record_->rigid) {
        velocity_ = FromBullet(record_->rigid->getLinearVelocity());
        angularVelocity_ = FromBullet(record_->rigid->getAngularVelocity());
    }
    isKinematic_ = kinematic;
    if (record_)
        if (auto* physics = world().Get<PhysicsWorld>()) physics->RebuildBody(*this);
}

void RigidBody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    SettingsChanged();
}

void RigidBody::SetDrag(float drag) {
    if (Refused(*this, std::isfinite(drag) && drag >= 0, "drag that is negative or not a finite number"))
        return;
    drag_ = drag;
    SettingsChanged();
}

void RigidBody::SetAngularDrag(float drag) {
    if (Refused(*this, std::isfinite(drag) && drag >= 0,
                "angular drag that is negative or not a finite number"))
        return;
    angularDrag_ = drag;
    SettingsChanged();
}

void RigidBody::SetSleepThreshold(float threshold) {
    if (Refused(*this, std::isfinite(threshold) && threshold >= 0,
                "sleep threshold that is negative or not finite"))
        return;
    sleepThreshold_ = threshold;
    SettingsChanged();
}

Vec3 RigidBody::velocity() const {
    return record_ && record_->rigid ? FromBullet(record_->rigid->getLinearVelocity()) : velocity_;
}

void RigidBody::SetVelocity(const Vec3& v) {
    if (Refused(*this, IsFinite(v), "velocity that is not a finite number")) return;
    velocity_ = v;
    if (record_ && record_->rigid) {
        record_->rigid->setLinearVelocity(ToBullet(v));
        // Bullet does not move a sleeping body, so a new velocity would have no effect until
        // something woke it.
        record_->rigid->activate(true);
    }
}

Vec3 RigidBody::angularVelocity() const {
    return record_ && record_->rigid ? FromBullet(record_->rigid->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(const Vec3& v) {
    if (Refused(*this, IsFinite(v), "angular velocity that is not a finite number")) return;
    angularVelocity_ = v;
    if (record_ && record_->rigid) {
        record_->rigid->setAngularVelocity(ToBullet(v));
        record_->rigid->activate(true);
    }
}

Vec3 RigidBody::position() const {
    return record_ && record_->rigid ? FromBullet(record_->rigid->getWorldTransform().getOrigin())
                                     : transform().position();
}

// Forces add up in Bullet and act over the next step, while impulses change the velocity at once.
// The two mass-independent modes multiply by the mass that Bullet divides out again: with a
// simulated mass of 2, a VelocityChange of 3 becomes an impulse of 6 and adds 3 to the speed.
void RigidBody::AddForce(const Vec3& force, ForceMode mode) {
    if (Refused(*this, IsFinite(force), "force that is not a finite number")) return;
    if (!record_ || !record_->rigid) return;
    btRigidBody& rb = *record_->rigid;
    btVector3 f = ToBullet(force);
    switch (mode) {
        case ForceMode::Force:
            rb.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            rb.applyCentralForce(f * simulatedMass());
            break;
        case ForceMode::Impulse:
            rb.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            rb.applyCentralImpulse(f * simulatedMass());
            break;
    }
    rb.activate(true);
}

void RigidBody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (Refused(*this, IsFinite(torque), "torque that is not a finite number")) return;
    if (!record_ || !record_->rigid) return;
    btRigidBody& rb = *record_->rigid;
    btVector3 t = ToBullet(torque);
    // The mass-independent modes scale by the body's inertia about the world axes.
    btVector3 inv = rb.getInvInertiaDiagLocal();
    // A zero inverse means the body cannot turn about that axis; it maps to zero here to avoid
    // dividing by zero.
    btVector3 inertia(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                      inv.z() > 0 ? 1 / inv.z() : 0);
    btMatrix3x3 basis = rb.getWorldTransform().getBasis();
    // The inertia is diagonal only in the body's own axes, so the vector is turned into them (the
    // transpose undoes the rotation), scaled and turned back. With an inverse inertia of 0.5 about
    // an axis, 3 about it becomes 6, which Bullet turns back into a change of 3.
    auto scaled = [&](const btVector3& v) { return basis * ((basis.transpose() * v) * inertia); };
    switch (mode) {
        case ForceMode::Force:
            rb.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            rb.applyTorque(scaled(t));
            break;
        case ForceMode::Impulse:
            rb.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            rb.applyTorqueImpulse(scaled(t));
            break;
    }
    rb.activate(true);
}

// Strength falls linearly from full at the centre to zero at the radius, measured to the body's
// position and not its surface. The upwards modifier lowers only the point the push comes from:
// with force 100, radius 10 and a body 4 to the side, the strength is 60, and a modifier of 3
// tilts the direction to 0.8 sideways and 0.6 up.
void RigidBody::AddExplosionForce(float force, const Vec3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (Refused(*this,
                std::isfinite(force) && IsFinite(center) && std::isfinite(radius) &&
                    std::isfinite(upwardsModifier),
                "explosion that is not made of finite numbers"))
        return;
    if (!record_ || !record_->rigid || !(radius > 0)) return;
    Vec3 body = position();
    float distance = glm::length(body - center);
    // Beyond the radius the falloff would turn negative and pull the body inwards.
    if (distance >= radius) return;
    float strength = force * (1 - distance / radius);
    Vec3 apparentCenter = center - kUp * upwardsModifier;
    Vec3 away = body - apparentCenter;
    float length = glm::length(away);
    // A body right at the apparent centre has no direction to normalise, so it is pushed straight
    // up.
    Vec3 direction = length > 1e-6f ? away / length : kUp;
    AddForce(direction * strength, mode);
}

bool RigidBody::IsSleeping() const {
    return record_ && record_->rigid && !record_->rigid->isActive();
}

void RigidBody::Sleep() {
    if (!record_ || !record_->rigid) return;
    // Clearing the velocities first keeps the body from resuming its old motion when it wakes.
    record_->rigid->setLinearVelocity(btVector3(0, 0, 0));
    record_->rigid->setAngularVelocity(btVector3(0, 0, 0));
    record_->rigid->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    if (record_ && record_->rigid) record_->rigid->activate(true);
}

void RigidBody::Validate(ValidationReport& report) const {
    // Written as a negated test so that NaN, which fails every comparison, is reported too.
    if (!(std::isfinite(mass_) && mass_ > 0)) report.Problem(*this, "mass must be a positive number");
    if (!(std::isfinite(drag_) && drag_ >= 0)) report.Problem(*this, "drag must be finite and not negative");
    if (!(std::isfinite(angularDrag_) && angularDrag_ >= 0))
        report.Problem(*this, "angularDrag must be finite and not negative");
}

void RigidBody::OnEnable() {
    if (auto* physics = world().Get<PhysicsWorld>()) physics->AddBody(*this);
}

void RigidBody::OnDisable() {
    if (auto* physics = world().Get<PhysicsWorld>()) physics->RemoveBody(*this);
}

void RigidBody::SettingsChanged() {
    // Without a record there is nothing to update yet; the new value simply stays in its field.
    if (!record_) return;
    if (auto* physics = world().Get<PhysicsWorld>()) physics->ApplyBodySettings(*record_);
}

}  // namespace engine
