// The trigger of a colour gate: reports every collider that enters it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

class ColorModifierCollider : public engine::Component {
    ENGINE_OBJECT(ColorModifierCollider, engine::Component)

    // Raised with the entering collider.
    engine::Event<engine::Collider&> OnTrigger;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};
