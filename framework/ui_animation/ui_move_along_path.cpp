/*
 * Turns a list of transforms into a fixed list of world points and runs toAnimate along it.
 * OnCreate does the preparation: it draws the speed, gathers the transforms, copies their
 * positions, reverses and scatters them as configured, and puts toAnimate on the first point.
 * PlayAnimation and ResetState then only read the path, so moving the transforms afterwards does
 * not change it.
 */
#include "framework/ui_animation/ui_move_along_path.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/tween/tween_system.h"
#include "framework/debug/debug.h"

namespace Quorvix::Framework {

ENGINE_DEFINE_TYPE(UI_MoveAlongPath, "UI_MoveAlongPath") {
    type.Field("toAnimate", &UI_MoveAlongPath::toAnimate)
        .Field("getTransformsFromParent", &UI_MoveAlongPath::getTransformsFromParent)
        .Field("parentTransform", &UI_MoveAlongPath::parentTransform)
        .Field("transforms", &UI_MoveAlongPath::transforms)
        .Field("deactivateTransforms", &UI_MoveAlongPath::deactivateTransforms)
        .Field("reversePath", &UI_MoveAlongPath::reversePath)
        .Field("orientToPath", &UI_MoveAlongPath::orientToPath)
        .Field("randomizePath", &UI_MoveAlongPath::randomizePath)
        .Field("randomizeMin", &UI_MoveAlongPath::randomizeMin)
        .Field("randomizeMax", &UI_MoveAlongPath::randomizeMax)
        .Field("startDelay", &UI_MoveAlongPath::startDelay)
        .Field("speed", &UI_MoveAlongPath::speed)
        .Field("speedRandomness", &UI_MoveAlongPath::speedRandomness)
        .Field("loopType", &UI_MoveAlongPath::loopType)
        .Field("easeType", &UI_MoveAlongPath::easeType);
}

namespace {

// The transform and its active descendants, depth first, parents before children.
void CollectActive(engine::Transform& t, std::vector<engine::Ref<engine::Transform>>& out) {
    out.emplace_back(&t);
    // An inactive child is left out with its whole branch, whatever its own children's flags say.
    // The starting transform itself is not tested.
    for (engine::Transform* child : t.children())
        if (child->gameObject().activeSelf()) CollectActive(*child, out);
}

// A value from a to b, both included; clamped, because the generator's float range can end a hair
// past its upper bound.
float Between(engine::Random& random, float a, float b) {
    // The bounds may come in either order: 3 and -1 draw from -1 to 3.
    const float lo = std::min(a, b), hi = std::max(a, b);
    return std::clamp(random.Range(lo, hi), lo, hi);
}

}  // namespace

void UI_MoveAlongPath::OnCreate() {
    engine::Random& random = world().random();
    // The sign of speedRandomness does not matter. A speed of 6 with a randomness of 2 ends
    // between 4 and 8, and the result overwrites the setting.
    const float spread = std::abs(speedRandomness);
    speed += Between(random, -spread, spread);

    if (getTransformsFromParent) {
        // Entries set in the scene are dropped here; they count only when getTransformsFromParent
        // is off.
        transforms.clear();
        if (!ReportMissing(!parentTransform, "parentTransform")) CollectActive(*parentTransform, transforms);
    }
    Debug::Assert(transforms.size() >= 2, "A path needs at least two transforms.", this);

    path.clear();
    // Starts at 1 because entry 0 is the parent itself when CollectActive filled the list; a list
    // set by hand follows the same rule. Four transforms give three points, fewer if some
    // references are empty.
    for (size_t i = 1; i < transforms.size(); ++i)
        if (transforms[i]) path.push_back(transforms[i]->position());
    // Reversed after entry 0 was left out, so entries 1, 2, 3 become 3, 2, 1 and entry 0 still is
    // no point.
    if (reversePath) std::reverse(path.begin(), path.end());

    if (randomizePath && toAnimate) {
        const engine::Vec3 start = toAnimate->position();
        for (engine::Vec3& point : path) {
            engine::Vec3 d = point - start;
            // A point where toAnimate already stands keeps its place: the squared distance is
            // under 1e-10, so the distance is under 0.00001 units.
            if (glm::dot(d, d) < 1e-10f) continue;
            point += engine::Vec3(Between(random, randomizeMin.x, randomizeMax.x),
                                  Between(random, randomizeMin.y, randomizeMax.y),
                                  Between(random, randomizeMin.z, randomizeMax.z));
        }
    }

    // Applies whenever parentTransform is set, even with a list set by hand. The positions are
    // already copied, so the path does not suffer.
    if (deactivateTransforms && parentTransform) parentTransform->gameObject().SetActive(false);
    // Last, because it needs the finished path.
    ResetState();
}

UIAnimation* UI_MoveAlongPath::PlayAnimation() {
    // Tested first, so a disabled component returns without reporting any error.
    if (!IsEnabled()) return nullptr;
    auto* tweens = Tweens();
    if (!tweens || ReportMissing(!toAnimate, "toAnimate")) return nullptr;
    if (path.empty()) {
        Debug::LogError("The path has no points; nothing is played.", this);
        return nullptr;
    }
    auto orientation = orientToPath ? engine::PathOrientation::InPlane : engine::PathOrientation::None;
    engine::Tween& tween = tweens->MovePath(*toAnimate, path, speed, orientation);
    // Restart and back-and-forth run until cancelled.
    tween.SetEase(easeType).SetLoops(loopType, 0).SetDelay(startDelay);
    AddTween(tween);
    return this;
}

void UI_MoveAlongPath::ResetState() {
    // An empty path has no front(), so toAnimate then stays where it is.
    if (ReportMissing(!toAnimate, "toAnimate") || path.empty()) return;
    toAnimate->SetPosition(path.front());
}

}  // namespace Quorvix::Framework
