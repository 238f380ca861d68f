// What a player sees when a pickup is taken: a burst of paint drops in the pickup's colour and a
// "+N" score label rising from the spot, both handed out by the scene's pool manager and returned
// to it when they are done. Without a pool manager in the scene the pickup shows neither.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/template.h"
#include "modules/ui_placement/ui_utility.h"

namespace engine {
class GameObject;
}
namespace Quorvix::Modules {
class Pickable;
}

class PickupFeedback : public engine::Component {
    ENGINE_OBJECT(PickupFeedback, engine::Component)

    // A pooled burst of paint drops, recoloured with the pickup's colour.
    engine::TemplateRef splashPrefab;
    // A pooled UI label with a Text, given "+N" with the pickup's score gain.
    engine::TemplateRef scoreLabelPrefab;
    // World offset from the pickup of the point the label rises from.
    engine::Vec3 labelOffset{0, 1, 0};
    // The label template's pivot is its bottom centre, so its bottom left anchor lands that point.
    Quorvix::Modules::UIUtility::AnchorPoint labelAnchor =
        Quorvix::Modules::UIUtility::AnchorPoint::BottomLeft;

protected:
    void OnCreate() override;

private:
    void OnPicked(Quorvix::Modules::Pickable& pickable, engine::GameObject* pickedBy);
};
