// A colour gate: repaints every bucket that passes through its trigger; the bucket's weight stays.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/config/colors.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

class ColorModifierCollider;

class ColorModifier : public engine::Component {
    ENGINE_OBJECT(ColorModifier, engine::Component)

    // The palette colour of colorToChangeTo, fixed on creation.
    const engine::Color& CurrentColorToUse() const { return currentColorToUse; }

    // The gate's trigger.
    engine::Ref<ColorModifierCollider> colliderScript;
    // The colour the gate paints.
    Colors colorToChangeTo = Colors::Yellow;
    // The gate's particles, coloured like the gate.
    engine::Ref<engine::ParticleSystem> pSystem;
    // A paint stain whose renderer's material takes the gate's colour.
    engine::Ref<engine::GameObject> stain;

    void Validate(engine::ValidationReport& report) const override;

protected:
    void OnCreate() override;

private:
    void OnColliderTrigger(engine::Collider& other);

    engine::Color currentColorToUse = engine::Color::White();
};
