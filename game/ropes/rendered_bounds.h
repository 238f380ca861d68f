// The world-space box around what an object and its children draw with mesh renderers.
#pragma once

#include <optional>

#include "engine/physics/collider.h"

namespace engine {
class GameObject;
}

// The box around every mesh renderer's vertices in world space; none when nothing is drawn.
std::optional<engine::Bounds> RenderedWorldBounds(const engine::GameObject& object);
