/*
 * Repaints buckets that enter a gate's trigger. The collider component only forwards its trigger
 * entry as an event; the gate subscribes on creation, looks for a ColorBucket on the entering
 * object or above it and hands it colorToChangeTo. Creation also looks up the palette colour for
 * that same setting and tints the particles and the stain with it, so the gate's look and its
 * effect follow one field.
 */
#include "game/modifiers/color_modifier.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "framework/debug/debug.h"
#include "game/bar/color_bucket.h"
#include "game/config/game_config_manager.h"
#include "game/modifiers/color_modifier_collider.h"

ENGINE_DEFINE_TYPE(ColorModifier, "ColorModifier") {
    type.Field("colliderScript", &ColorModifier::colliderScript)
        .Field("colorToChangeTo", &ColorModifier::colorToChangeTo)
        .Field("pSystem", &ColorModifier::pSystem)
        .Field("stain", &ColorModifier::stain);
}

ENGINE_DEFINE_TYPE(ColorModifierCollider, "ColorModifierCollider") {}

void ColorModifierCollider::OnTriggerEnter(engine::Collider& other) {
    OnTrigger.Raise(other);
}

void ColorModifier::OnCreate() {
    if (auto* trigger = colliderScript.get())
        trigger->OnTrigger.Add(this, &ColorModifier::OnColliderTrigger);
    else
        Quorvix::Debug::LogError("ColorModifier: colliderScript is not set; the gate repaints nothing.",
                                 this);

    // A missing material is reported without ending the setup: the tinting below still runs, and
    // buckets are still handed colorToChangeTo.
    if (!GameConfigManager::GetMaterial(colorToChangeTo))
        Quorvix::Debug::LogError(
            "ColorModifier: the palette has no material for " + ColorName(colorToChangeTo) + ".", this);
    currentColorToUse = GameConfigManager::GetColor(colorToChangeTo, currentColorToUse);

    if (auto* particles = pSystem.get()) particles->SetStartColor(currentColorToUse);
    auto* stainObject = stain.get();
    // The stain, its Renderer and the material may each be absent; a gap at any step leaves the
    // stain as it is.
    if (auto* renderer = stainObject ? stainObject->GetComponent<engine::Renderer>() : nullptr)
        if (auto material = renderer->material()) material->SetColor(currentColorToUse);
}

void ColorModifier::OnColliderTrigger(engine::Collider& other) {
    // Colliders that do not belong to a bucket pass through without effect.
    if (auto* bucket = other.gameObject().GetComponentInParent<ColorBucket>())
        bucket->ModifyColor(colorToChangeTo);
}

void ColorModifier::Validate(engine::ValidationReport& report) const {
    if (!colliderScript)
        report.Problem(*this, "colliderScript must be set: without it the gate repaints nothing");
}
