// Edit-time checks of the UI animations that animate other objects: those references are used
// without a test when the animation plays, so a scene that leaves one empty is refused by validate.
#include "framework/ui_animation/ui_color.h"
#include "framework/ui_animation/ui_move_along_path.h"
#include "framework/ui_animation/ui_move_bump.h"
#include "framework/ui_animation/ui_move_from_to.h"

namespace Quorvix::Framework {

namespace {
template <class R>
void Require(engine::ValidationReport& report, const engine::Component& self, const R& reference,
             const char* field) {
    if (!reference)
        report.Problem(self, std::string(field) + " must be set: the animation moves or paints it");
}
}  // namespace

void UI_Color::Validate(engine::ValidationReport& report) const {
    Require(report, *this, graphic, "graphic");
}

void UI_MoveAlongPath::Validate(engine::ValidationReport& report) const {
    Require(report, *this, toAnimate, "toAnimate");
    if (getTransformsFromParent)
        Require(report, *this, parentTransform, "parentTransform");
    else if (transforms.size() < 2)
        report.Problem(*this, "transforms must hold at least two entries (the first is not a path point)");
}

void UI_MoveBump::Validate(engine::ValidationReport& report) const {
    Require(report, *this, rect1, "rect1");
    Require(report, *this, rect2, "rect2");
    Require(report, *this, toDestination, "toDestination");
    Require(report, *this, rectFromOrigin, "rectFromOrigin");
}

void UI_MoveFromTo::Validate(engine::ValidationReport& report) const {
    Require(report, *this, rectFrom, "rectFrom");
    Require(report, *this, rectTo, "rectTo");
}

}  // namespace Quorvix::Framework
