// A body that physics moves: mass, gravity, drag, velocity, forces, impulses and sleep.
//
// The colliders on its object and its descendants (those without a nearer body) are its shape.
// A dynamic body writes its pose back to its transform after every physics step; moving the
// transform yourself teleports it. A kinematic body is not moved by physics: it follows its
// transform like a collider without a body, and forces on it are ignored.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics_types.h"

namespace engine {

class PhysicsWorld;
struct BodyRecord;

class RigidBody final : public Component {
    ENGINE_OBJECT(RigidBody, Component)

    // Kilograms; must be above 0.
    float mass() const { return mass_; }
    void SetMass(float mass);
    bool isKinematic() const { return isKinematic_; }
    // Switching takes effect at once: a body made dynamic can be pushed in the same call chain.
    void SetKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    // Linear drag: velocity shrinks by 1 / (1 + drag x step) each step. Usually 0 to 10.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    // Speed (units per second, and radians per second) under which a body may fall asleep.
    float sleepThreshold() const { return sleepThreshold_; }
    void SetSleepThreshold(float threshold);

    // World units per second.
    Vec3 velocity() const;
    void SetVelocity(const Vec3& velocity);
    // Radians per second about the world axes.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& velocity);
    // The body's world position (its object's).
    Vec3 position() const;

    // Ignored on kinematic bodies and on bodies not in the world. Non-finite values are refused.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddImpulse(const Vec3& impulse) { AddForce(impulse, ForceMode::Impulse); }
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `position`. The strength falls off linearly with the distance from
    // `position` to the body's centre, from `force` at the centre to 0 at `radius`, and is 0 at and
    // beyond `radius`. `upwardsModifier` moves the explosion that far below `position` (as seen by
    // this body), which lifts what it pushes. A body exactly at the centre is pushed up.
    void AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void Validate(ValidationReport& report) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void SettingsChanged();
    // The mass physics uses: the setting, or 1 when data gave one that is not positive.
    float simulatedMass() const { return mass_ > 0 && mass_ < 1e30f ? mass_ : 1.0f; }

    float mass_ = 1;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    float sleepThreshold_ = 0.1f;
    // Settings: the velocities a body starts with; at run time they follow the simulation.
    Vec3 velocity_{0, 0, 0};
    Vec3 angularVelocity_{0, 0, 0};
    BodyRecord* record_ = nullptr;  // owned by the PhysicsWorld while registered
};

}  // namespace engine
