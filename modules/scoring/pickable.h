// Something a player picks up by touching it: when a collider on one of the accepted physics layers
// enters its trigger (or, when asked for, collides with it), it raises its picked events.
// Subclasses add their effect by overriding Pick and calling this one first.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/data/scene_event.h"
#include "engine/physics/physics_types.h"

namespace engine {
class GameObject;
}

namespace Quorvix::Modules {

class Pickable : public engine::Component {
    ENGINE_OBJECT(Pickable, engine::Component)

    // Raises onPicked with (this, pickedBy), then onPickedEvent. The pickable stays as it is, so it
    // can be picked any number of times; wire DestroyPickable to onPickedEvent to make it vanish.
    virtual void Pick(engine::GameObject* pickedBy);
    // Destroys this pickable's scene object (at the end of the frame); meant for scene wiring.
    void DestroyPickable();

    // Layers of the objects that may pick this one (bit n = layer n); empty: nothing can.
    engine::LayerMask pickableBy = 0;
    // Picking happens when a collider enters this object's trigger.
    bool pickableByTrigger = true;
    // Picking happens when a collision with this object starts.
    bool pickableByCollision = false;
    // Raised on every pick, after onPicked.
    engine::SceneEvent onPickedEvent;
    // Raised on every pick with the pickable and the picking scene object.
    engine::Event<Pickable&, engine::GameObject*> onPicked;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace Quorvix::Modules
