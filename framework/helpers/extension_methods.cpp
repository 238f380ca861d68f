/*
 * Answers screen picks with physics queries. The four picks share one path: fetch the camera
 * world's physics, build the ray through the screen point, then run a ray or sphere query along
 * it. The first-hit forms copy the result to the caller, the others return the whole list, and no
 * state is kept between calls.
 */
#include "framework/helpers/extension_methods.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"

namespace Quorvix::Framework {

namespace {

engine::PhysicsWorld* PhysicsOf(const engine::Camera& camera) {
    auto* physics = camera.world().Get<engine::PhysicsWorld>();
    // Logged on every pick made without physics, so a pick repeated each frame repeats the error.
    // Callers must test the result for null.
    if (!physics) Debug::LogError("Screen picking needs the physics world; nothing is hit.", &camera);
    return physics;
}

engine::Ray PickRay(const engine::Camera& camera, const engine::Vec2& screenPosition) {
    return camera.ScreenPointToRay(engine::Vec3(screenPosition, 0));
}

}  // namespace

bool ExtensionMethods::RayPickFirst(const engine::Camera& camera, const engine::Vec2& screenPosition,
                                    engine::RaycastHit& hit, engine::LayerMask layerMask, float distance) {
    auto* physics = PhysicsOf(camera);
    if (!physics) return false;
    engine::Ray ray = PickRay(camera, screenPosition);
    // The distance counts from the ray's origin: with the default of 100, a collider 120 units
    // along the ray is missed.
    auto found = physics->Raycast(ray.origin, ray.direction, distance, layerMask);
    if (!found) return false;
    // Written only on a hit; when the function returns false, the caller's earlier value stays in
    // place.
    hit = *found;
    return true;
}

// Distance comes before the layer mask here, the reverse of the other three picks, and neither has
// a default.
std::vector<engine::RaycastHit> ExtensionMethods::RayPickAll(const engine::Camera& camera,
                                                             const engine::Vec2& screenPosition,
                                                             float distance, engine::LayerMask layerMask) {
    auto* physics = PhysicsOf(camera);
    // An empty list also means that nothing was hit; only the missing physics world is logged.
    if (!physics) return {};
    engine::Ray ray = PickRay(camera, screenPosition);
    return physics->RaycastAll(ray.origin, ray.direction, distance, layerMask);
}

bool ExtensionMethods::SpherePickFirst(const engine::Camera& camera, const engine::Vec2& screenPosition,
                                       float radius, engine::RaycastHit& hit, engine::LayerMask layerMask,
                                       float distance) {
    auto* physics = PhysicsOf(camera);
    if (!physics) return false;
    engine::Ray ray = PickRay(camera, screenPosition);
    // The radius makes picking more forgiving: with 0.5, a collider passing 0.3 from the ray is
    // hit, though RayPickFirst would miss it.
    auto found = physics->SphereCast(ray.origin, radius, ray.direction, distance, layerMask);
    if (!found) return false;
    hit = *found;
    return true;
}

std::vector<engine::RaycastHit> ExtensionMethods::SpherePickAll(const engine::Camera& camera,
                                                                const engine::Vec2& screenPosition,
                                                                float radius, engine::LayerMask layerMask,
                                                                float distance) {
    auto* physics = PhysicsOf(camera);
    if (!physics) return {};
    engine::Ray ray = PickRay(camera, screenPosition);
    return physics->SphereCastAll(ray.origin, radius, ray.direction, distance, layerMask);
}

}  // namespace Quorvix::Framework
