// Keeps the UI element of its own object over a 3D object: after every frame its rectangle is
// placed by UIUtility over the screen point of the target's position plus `worldOffset`.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "modules/ui_placement/ui_utility.h"

namespace engine {
class GameObject;
}

namespace Quorvix::Modules {

class UIWorldMarker : public engine::Component {
    ENGINE_OBJECT(UIWorldMarker, engine::Component)

    // Places the element now.
    void Follow();

    // The object to stay over; nothing moves while it is empty.
    engine::Ref<engine::GameObject> target;
    // Added to the target's world position, world units.
    engine::Vec3 worldOffset{0, 0, 0};
    UIUtility::AnchorPoint anchorPoint = UIUtility::AnchorPoint::BottomCenter;

protected:
    void OnLateUpdate() override { Follow(); }
    void Validate(engine::ValidationReport& report) const override;
};

}  // namespace Quorvix::Modules
