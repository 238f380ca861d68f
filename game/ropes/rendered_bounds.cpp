/*
 * Grows one box over the world positions of all mesh vertices found under an object.
 */
#include "game/ropes/rendered_bounds.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"

std::optional<engine::Bounds> RenderedWorldBounds(const engine::GameObject& object) {
    std::optional<engine::Bounds> box;
    for (auto* renderer : object.GetComponentsInChildren<engine::MeshRenderer>()) {
        const engine::Mesh* mesh = renderer->mesh();
        if (!mesh) continue;
        // Transforming each vertex, not the corners of a local box, keeps the result tight when
        // the object is rotated.
        const engine::Mat4& toWorld = renderer->transform().localToWorldMatrix();
        for (const auto& vertex : mesh->vertices) {
            const engine::Vec3 p = engine::Vec3(toWorld * engine::Vec4(vertex.position, 1));
            // The first vertex starts the box, so the world origin is not drawn into it.
            if (!box) {
                box = engine::Bounds{p, p};
            } else {
                box->min = glm::min(box->min, p);
                box->max = glm::max(box->max, p);
            }
        }
    }
    return box;
}
