// An object that swaps its intact model for a model of loose pieces when it is hit hard enough,
// blows the pieces apart with an explosion force, plays an explosion effect and raises onExplode.
// A scene reset puts every piece back and restores the state it started in.
//
// It breaks when a collision reported by `breakPhysicsEvent` from a layer of `breakMask` has an
// impulse of at least `minimumImpactToBreak`, or when an object with a Destructor on such a layer
// enters its trigger at a speed of at least that value. Explode can also be called directly.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/physics_types.h"
#include "modules/reset/resetable.h"

namespace engine {
class GameObject;
class ParticleSystem;
class RigidBody;
}  // namespace engine

namespace Quorvix::Modules {

class PhysicsEvents;

class Destructible : public Resetable {
    ENGINE_OBJECT(Destructible, Resetable)

    bool IsBroken() const { return isBroken; }
    // Shows the pieces (true) or the intact model (false); no force, effect or event. Writing the
    // current value does nothing.
    void SetIsBroken(bool broken);

    // Breaks the object with an explosion at a world point; also pushes the pieces of an object
    // that is already broken.
    void Explode(const engine::Vec3& explosionCenter, float explosionRadius, float explosionStrength);
    // Breaks the object with an explosion centred on the collision's contact points.
    void Explode(const engine::Collision& collision);
    // The mean of the first four contact points; empty when the collision reports none.
    static std::optional<engine::Vec3> ComputeAverageContactPoint(const engine::Collision& collision);

    // The reset step, then the particles stopped and cleared, every piece at rest at its starting
    // placement, and the starting state.
    void OnReset() override;

    // Gives every mesh-bearing piece of `brokenObject` that lacks them a rigid body and a box
    // collider (a tool for preparing the pieces).
    void AddCollidersAndRigidbodies();

    engine::Ref<engine::GameObject> notBrokenObject;
    engine::Ref<engine::GameObject> brokenObject;
    // Layers of the objects that can break it; empty: nothing breaks it by contact.
    engine::LayerMask breakMask = 0;
    engine::Ref<PhysicsEvents> breakPhysicsEvent;
    // Threshold on the collision impulse (newton-seconds) and on a Destructor's speed.
    float minimumImpactToBreak = 3;
    // World units.
    float explosionRadius = 1;
    // Factor on the explosion strength, or the strength itself with `useFixedExplosionStrength`.
    float explosionStrengthMultiplier = 1;
    // Collision-caused explosions use `explosionStrengthMultiplier` as their strength.
    bool useFixedExplosionStrength = false;
    // The state set on creation and on every reset.
    bool isBrokenOnStart = false;
    // Optional: the object holding the explosion's particle systems; detached on creation.
    engine::Ref<engine::GameObject> explosionParticleSystem;

    // Raised after every explosion.
    engine::Event<> onExplode;

    // A piece and its local placement at creation.
    struct Piece {
        engine::Ref<engine::RigidBody> body;
        engine::Vec3 localPosition{0, 0, 0};
        engine::Quat localRotation{1, 0, 0, 0};
    };
    const std::vector<Piece>& Pieces() const { return rigidbodies; }

protected:
    void OnCreate() override;
    void OnDestroyed() override;
    void Validate(engine::ValidationReport& report) const override;

private:
    void OnBreakCollision(const engine::Collision& collision);
    void OnBreakTrigger(engine::Collider& other);
    void ShowModels(bool broken);

    bool isBroken = false;
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystemInstances;
    std::vector<Piece> rigidbodies;
};

}  // namespace Quorvix::Modules
