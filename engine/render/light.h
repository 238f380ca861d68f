// A directional light, like the sun: parallel rays along its object's forward direction. The lit
// shader wraps the light around the dark side ("soft shading") and adds an ambient colour.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class DirectionalLight : public Component {
    ENGINE_OBJECT(DirectionalLight, Component)

    // The direction the light travels in, in world space.
    Vec3 direction() const;

    Color color = Color::White();
    float intensity = 1;
    // Light reaching surfaces that face away from the light.
    Color ambientColor{0.35f, 0.37f, 0.42f, 1};
    // 0: hard Lambert falloff; 1: light wraps fully around to the back.
    float softness = 0.5f;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
