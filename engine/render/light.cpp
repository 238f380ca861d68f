/*
 * Publishes the light's settings as named fields and keeps the light registered with the world's
 * Graphics between enable and disable.
 */
#include "engine/render/light.h"

#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/render/graphics.h"

namespace engine {

ENGINE_DEFINE_TYPE(DirectionalLight, "DirectionalLight") {
    type.Field("color", &DirectionalLight::color)
        .Field("intensity", &DirectionalLight::intensity)
        .Field("ambientColor", &DirectionalLight::ambientColor)
        .Field("softness", &DirectionalLight::softness);
}

Vec3 DirectionalLight::direction() const {
    return transform().forward();
}

void DirectionalLight::OnEnable() {
    // Get can yield null, so in a world without Graphics the light still enables, just
    // unregistered.
    if (auto* g = world().Get<Graphics>()) g->Add(*this);
}

void DirectionalLight::OnDisable() {
    if (auto* g = world().Get<Graphics>()) g->Remove(*this);
}

}  // namespace engine
