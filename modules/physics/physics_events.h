// Passes the contact callbacks of its object on as six public events, so that components on other
// objects can react to that object's contacts. Nothing is filtered.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/physics/physics_types.h"

namespace Quorvix::Modules {

class PhysicsEvents : public engine::Component {
    ENGINE_OBJECT(PhysicsEvents, engine::Component)

    // With the other collider.
    engine::Event<engine::Collider&> onTriggerEnter;
    engine::Event<engine::Collider&> onTriggerStay;
    engine::Event<engine::Collider&> onTriggerExit;
    // With the collision record; valid only during the call.
    engine::Event<const engine::Collision&> onCollisionEnter;
    engine::Event<const engine::Collision&> onCollisionStay;
    engine::Event<const engine::Collision&> onCollisionExit;

protected:
    void OnTriggerEnter(engine::Collider& other) override { onTriggerEnter.Raise(other); }
    void OnTriggerStay(engine::Collider& other) override { onTriggerStay.Raise(other); }
    void OnTriggerExit(engine::Collider& other) override { onTriggerExit.Raise(other); }
    void OnCollisionEnter(const engine::Collision& collision) override { onCollisionEnter.Raise(collision); }
    void OnCollisionStay(const engine::Collision& collision) override { onCollisionStay.Raise(collision); }
    void OnCollisionExit(const engine::Collision& collision) override { onCollisionExit.Raise(collision); }
};

}  // namespace Quorvix::Modules
