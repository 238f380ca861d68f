/*
 * Turns physics contacts into picks. Trigger and collision contacts each pass their own switch and
 * then the shared layer mask, and both end in the virtual Pick, so an override sees either kind.
 */
#include "modules/scoring/pickable.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "framework/helpers/extension_methods.h"

namespace Quorvix::Modules {

ENGINE_DEFINE_TYPE(Pickable, "Pickable") {
    type.Field("pickableBy", &Pickable::pickableBy)
        .Field("pickableByTrigger", &Pickable::pickableByTrigger)
        .Field("pickableByCollision", &Pickable::pickableByCollision)
        .Field("onPickedEvent", &Pickable::onPickedEvent)
        .Method("DestroyPickable", &Pickable::DestroyPickable);
}

void Pickable::Pick(engine::GameObject* pickedBy) {
    // Code listeners run first and learn who picked; the scene event carries no arguments. A
    // DestroyPickable wired to it is therefore requested after they have run.
    onPicked.Raise(*this, pickedBy);
    onPickedEvent.Invoke();
}

void Pickable::DestroyPickable() {
    world().Destroy(&gameObject());
}

void Pickable::OnTriggerEnter(engine::Collider& other) {
    if (!pickableByTrigger) return;
    engine::GameObject& picker = other.gameObject();
    // With pickableBy at 5 (bits 0 and 2), a collider on layer 2 picks and one on layer 1 is
    // ignored.
    if (Framework::ExtensionMethods::ContainsLayer(pickableBy, picker.layer())) Pick(&picker);
}

void Pickable::OnCollisionEnter(const engine::Collision& collision) {
    if (!pickableByCollision) return;
    engine::GameObject* picker = collision.gameObject.get();
    if (picker && Framework::ExtensionMethods::ContainsLayer(pickableBy, picker->layer())) Pick(picker);
}

}  // namespace Quorvix::Modules
