// Distance fog: surfaces fade into `color` between `startDistance` and `endDistance` from the
// camera (linear), so the far ground melts into the sky instead of ending at a hard edge. The
// first enabled one is used; without one nothing is fogged. Materials with `fog` off (a sky, UI)
// keep their own colour.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {

class Fog : public Component {
    ENGINE_OBJECT(Fog, Component)

    // How much of the fog colour covers a surface `distance` world units from the eye: 0 before
    // the start, 1 from the end on (an end at or before the start fogs everything past the start).
    float AmountAt(float distance) const;

    Color color{0.75f, 0.86f, 0.95f, 1};
    float startDistance = 40;
    float endDistance = 200;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Validate(ValidationReport& report) const override;
};

}  // namespace engine
