/*
 * Registers the settings' fields with the type system and pushes their values into the world's
 * PhysicsWorld. Validate only reports problems and changes nothing, and Apply does not consult it.
 * Apply therefore checks the sweep limit itself and relies on PhysicsWorld to refuse gravity or
 * layers that are out of range.
 */
#include "engine/physics/physics_settings.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace engine {

ENGINE_DEFINE_TYPE(LayerPair, "LayerPair") {
    type.Field("a", &LayerPair::a);
    type.Field("b", &LayerPair::b);
}

ENGINE_DEFINE_TYPE(PhysicsSettings, "PhysicsSettings") {
    type.Field("gravity", &PhysicsSettings::gravity_);
    type.Field("queriesHitTriggers", &PhysicsSettings::queriesHitTriggers_);
    type.Field("maxSweepDistance", &PhysicsSettings::maxSweepDistance_);
    type.Field("ignoredLayerPairs", &PhysicsSettings::ignoredLayerPairs_);
}

void PhysicsSettings::Apply() const {
    auto* physics = world().Get<PhysicsWorld>();
    if (!physics) {
        log::Warning("PhysicsSettings on '" + gameObject().name() +
                     "' found no physics world; nothing applied");
        return;
    }
    physics->SetGravity(gravity_);
    physics->queriesHitTriggers = queriesHitTriggers_;
    // An unusable limit leaves the physics world's present value in place.
    if (std::isfinite(maxSweepDistance_) && maxSweepDistance_ >= 0)
        physics->maxSweepDistance = maxSweepDistance_;
    // Every pair is switched on first, so pairs ignored by an earlier Apply do not linger.
    // Starting b at a is enough, since IgnoreLayerCollision writes both directions.
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b) physics->IgnoreLayerCollision(a, b, false);
    for (const LayerPair& pair : ignoredLayerPairs_) physics->IgnoreLayerCollision(pair.a, pair.b);
}

void PhysicsSettings::Validate(ValidationReport& report) const {
    if (!IsFinite(gravity_)) report.Problem(*this, "gravity must be finite");
    if (!(std::isfinite(maxSweepDistance_) && maxSweepDistance_ >= 0))
        report.Problem(*this, "maxSweepDistance must be finite and not negative");
    for (const LayerPair& pair : ignoredLayerPairs_)
        if (pair.a < 0 || pair.a > 31 || pair.b < 0 || pair.b > 31)
            report.Problem(*this, "ignoredLayerPairs: layers are 0 to 31, got " + std::to_string(pair.a) +
                                      " and " + std::to_string(pair.b));
}

}  // namespace engine
