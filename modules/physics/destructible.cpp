/*
 * Swaps an intact model for loose pieces and back again. Creation records the pieces' placements,
 * subscribes to the contact events and detaches the effect. Collisions and triggers are filtered
 * separately, then both end in the same explosion routine, which shows the pieces, pushes them,
 * plays the effect and raises the event. A reset undoes this from the recorded placements. The
 * broken flag is shared by all these paths: it stops contacts from breaking the object twice,
 * while a direct explosion ignores it.
 */
#include "modules/physics/destructible.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/renderer.h"
#include "framework/debug/debug.h"
#include "modules/physics/destructor.h"
#include "modules/physics/physics_events.h"
#include "modules/reset/resetable_manager.h"

namespace Quorvix::Modules {

ENGINE_DEFINE_TYPE(Destructible, "Destructible") {
    type.Field("notBrokenObject", &Destructible::notBrokenObject)
        .Field("brokenObject", &Destructible::brokenObject)
        .Field("breakMask", &Destructible::breakMask)
        .Field("breakPhysicsEvent", &Destructible::breakPhysicsEvent)
        .Field("minimumImpactToBreak", &Destructible::minimumImpactToBreak)
        .Field("explosionRadius", &Destructible::explosionRadius)
        .Field("explosionStrengthMultiplier", &Destructible::explosionStrengthMultiplier)
        .Field("useFixedExplosionStrength", &Destructible::useFixedExplosionStrength)
        .Field("isBrokenOnStart", &Destructible::isBrokenOnStart)
        .Field("explosionParticleSystem", &Destructible::explosionParticleSystem)
        .Method("AddCollidersAndRigidbodies", &Destructible::AddCollidersAndRigidbodies);
}

void Destructible::OnCreate() {
    Resetable::OnCreate();
    // Placements are recorded in local space before an explosion can move the pieces. A reset
    // therefore puts them back relative to their parents, even if the whole object has moved
    // since.
    if (engine::GameObject* broken = brokenObject.get())
        for (engine::RigidBody* body : broken->GetComponentsInChildren<engine::RigidBody>(true))
            rigidbodies.push_back({engine::Ref<engine::RigidBody>(body), body->transform().localPosition(),
                                   body->transform().localRotation()});

    if (PhysicsEvents* events = breakPhysicsEvent.get()) {
        events->onCollisionEnter.Add(this, &Destructible::OnBreakCollision);
        events->onTriggerEnter.Add(this, &Destructible::OnBreakTrigger);
    } else {
        Debug::LogWarning(
            "BreakPhysicsEvent is missing in " + gameObject().name() + ", the object won't break.", this);
    }

    if (engine::GameObject* effect = explosionParticleSystem.get()) {
        for (engine::ParticleSystem* system : effect->GetComponentsInChildren<engine::ParticleSystem>(false))
            particleSystemInstances.emplace_back(system);
        // Once detached, the effect is no longer affected by this object's movement or by its
        // models being switched. The explosion has to position it, and OnDestroyed has to remove
        // it.
        effect->transform().SetParent(nullptr, true);
    }

    // Set directly instead of through SetIsBroken: that method returns early when the value is
    // unchanged, so a start value of false would leave the models as they were set up in the
    // scene.
    isBroken = isBrokenOnStart;
    ShowModels(isBroken);
}

void Destructible::OnDestroyed() {
    Resetable::OnDestroyed();
    // Detached on creation, so it does not go with us on its own.
    if (engine::GameObject* effect = explosionParticleSystem.get()) world().Destroy(effect);
}

void Destructible::ShowModels(bool broken) {
    if (engine::GameObject* pieces = brokenObject.get()) pieces->SetActive(broken);
    if (engine::GameObject* intact = notBrokenObject.get()) intact->SetActive(!broken);
}

void Destructible::SetIsBroken(bool broken) {
    if (broken == isBroken) return;
    isBroken = broken;
    ShowModels(broken);
}

void Destructible::OnBreakCollision(const engine::Collision& collision) {
    // One hit can report several contacts, and later ones arrive while the pieces are flying;
    // after the first break they are ignored here.
    if (isBroken) return;
    engine::GameObject* other = collision.gameObject.get();
    if (!other || !engine::ContainsLayer(breakMask, other->layer())) return;
    const float threshold = minimumImpactToBreak;
    // Comparing squares avoids a square root. With a threshold of 3, an impulse of (0, 3, 4) gives
    // 25 against 9 and breaks the object; (0, 2, 2) gives 8 and does not.
    if (glm::dot(collision.impulse, collision.impulse) >= threshold * threshold) Explode(collision);
}

void Destructible::OnBreakTrigger(engine::Collider& other) {
    if (isBroken) return;
    engine::GameObject& object = other.gameObject();
    if (!engine::ContainsLayer(breakMask, object.layer())) return;
    auto* destructor = object.GetComponent<Destructor>();
    // The callback is tested before the call because invoking an empty std::function throws.
    if (!destructor || !destructor->getVelocity) return;
    const float speed = destructor->getVelocity();
    // Written as a negated comparison so that a NaN speed is refused too.
    if (!(speed >= minimumImpactToBreak)) return;
    // The blast is centred on the side the object came in from. Its strength follows the speed: 6
    // with a multiplier of 2 gives 12. The fixed-strength setting is not consulted on this path.
    Explode(other.ClosestPointOnBounds(transform().position()), explosionRadius,
            speed * explosionStrengthMultiplier);
}

std::optional<engine::Vec3> Destructible::ComputeAverageContactPoint(const engine::Collision& collision) {
    // With fewer than four contacts the mean is taken over those present, and the zero case leaves
    // before the division.
    const size_t count = std::min<size_t>(collision.contacts.size(), 4);
    if (count == 0) return std::nullopt;
    engine::Vec3 sum{0, 0, 0};
    for (size_t i = 0; i < count; ++i) sum += collision.contacts[i].point;
    return sum / static_cast<float>(count);
}

void Destructible::Explode(const engine::Collision& collision) {
    std::optional<engine::Vec3> center = ComputeAverageContactPoint(collision);
    if (!center) {
        Debug::LogWarning("A collision without contact points hit " + gameObject().name() +
                              "; the explosion is centred on the object.",
                          this);
        center = transform().position();
    }
    // An impulse of length 5 with a multiplier of 2 gives a strength of 10; with the fixed setting
    // it is 2, however hard the hit.
    const float strength = useFixedExplosionStrength
                               ? explosionStrengthMultiplier
                               : glm::length(collision.impulse) * explosionStrengthMultiplier;
    Explode(*center, explosionRadius, strength);
}

void Destructible::Explode(const engine::Vec3& explosionCenter, float radius, float strength) {
    // The pieces must be shown before they are pushed, since they are hidden while the object is
    // intact. The event comes last, so listeners find the object broken, the forces applied and
    // the effect started.
    SetIsBroken(true);
    for (const Piece& piece : rigidbodies)
        if (engine::RigidBody* body = piece.body.get())
            body->AddExplosionForce(strength, explosionCenter, radius, 0, engine::ForceMode::Force);
    if (engine::GameObject* effect = explosionParticleSystem.get()) {
        effect->transform().SetPosition(transform().position());
        for (const auto& ref : particleSystemInstances)
            if (engine::ParticleSystem* system = ref.get()) system->Play();
    }
    onExplode.Raise();
}

void Destructible::OnReset() {
    Resetable::OnReset();
    for (const auto& ref : particleSystemInstances)
        if (engine::ParticleSystem* system = ref.get())
            system->Stop(engine::ParticleStopBehavior::StopEmittingAndClear);
    for (const Piece& piece : rigidbodies) {
        engine::RigidBody* body = piece.body.get();
        if (!body) continue;
        body->SetVelocity({0, 0, 0});
        body->transform().SetLocalPosition(piece.localPosition);
        body->transform().SetLocalRotation(piece.localRotation);
    }
    // Comes after the pieces are back in place, so they are not seen jumping if the start state
    // hides them. When the object started broken this call changes nothing, yet the pieces have
    // still been put back.
    SetIsBroken(isBrokenOnStart);
}

void Destructible::AddCollidersAndRigidbodies() {
    engine::GameObject* broken = brokenObject.get();
    if (!broken) {
        Debug::LogWarning("Need brokenObject reference to generate colliders and rigidbodies.", this);
        return;
    }
    for (engine::MeshRenderer* mesh : broken->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        engine::GameObject& piece = mesh->gameObject();
        // Existing components are kept, so running the tool twice adds nothing the second time,
        // and a piece with another kind of collider gets no box.
        if (!piece.GetComponent<engine::RigidBody>()) piece.AddComponent<engine::RigidBody>();
        if (!piece.GetComponent<engine::Collider>()) piece.AddComponent<engine::BoxCollider>();
    }
}

void Destructible::Validate(engine::ValidationReport& report) const {
    if (!brokenObject) report.Problem(*this, "brokenObject is missing");
    if (!notBrokenObject) report.Problem(*this, "notBrokenObject is missing");
    if (!breakPhysicsEvent)
        report.Problem(*this, "breakPhysicsEvent is missing: the object won't break by contact");
}

}  // namespace Quorvix::Modules
