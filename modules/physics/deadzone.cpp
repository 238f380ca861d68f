/*
 * Registers four physics components and implements two of them: one that measures a body's speed
 * for destructibles, and one that removes objects entering a trigger. The first does its work
 * once, at creation, by installing a callback that is evaluated later, when a speed is asked for.
 */
#include "modules/physics/deadzone.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "modules/physics/destructor.h"
#include "modules/physics/physics_events.h"
#include "modules/pooling/poolable.h"

namespace Quorvix::Modules {

ENGINE_DEFINE_TYPE(PhysicsEvents, "PhysicsEvents") {}
ENGINE_DEFINE_TYPE(Destructor, "Destructor") {}
ENGINE_DEFINE_TYPE(RigidbodySpeedDestructor, "RigidbodySpeedDestructor") {}
ENGINE_DEFINE_TYPE(Deadzone, "Deadzone") {
    type.Field("checkPoolable", &Deadzone::checkPoolable);
}

void RigidbodySpeedDestructor::OnCreate() {
    auto* destructor = GetComponent<Destructor>();
    if (!destructor) destructor = gameObject().AddComponent<Destructor>();
    // The callback captures a reference by value instead of a raw pointer, so it reads 0 when
    // there is no body.
    engine::Ref<engine::RigidBody> body(GetComponent<engine::RigidBody>());
    destructor->getVelocity = [body] { return body ? glm::length(body->velocity()) : 0.f; };
}

void Deadzone::OnCreate() {
    for (auto* collider : gameObject().GetComponents<engine::Collider>())
        if (!collider->isTrigger()) collider->SetTrigger(true);
}

void Deadzone::OnObjectEntered(engine::Collider& collider) {
    engine::GameObject& object = collider.gameObject();
    if (checkPoolable) {
        if (auto* poolable = object.GetComponent<Poolable>()) {
            // Release also copes with a Poolable that has no pool, by destroying its object, so
            // nothing more is needed here.
            poolable->Release(true);
            return;
        }
    }
    world().Destroy(&object);
}

void Deadzone::Validate(engine::ValidationReport& report) const {
    if (!GetComponent<engine::Collider>()) report.Problem(*this, "a Deadzone needs a collider on its object");
}

}  // namespace Quorvix::Modules
