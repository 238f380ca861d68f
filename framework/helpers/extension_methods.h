// Small class-wide helpers used across the framework: picking colliders under a screen point,
// layer masks, random elements, texts.
//
// Picking asks the world's physics for a ray (or sphere) query along the ray from the camera
// through the screen point (pixels, origin at the bottom left); triggers count as the physics
// world's global setting says. Without physics in the world, nothing is hit (reported).
//
// Random choices take the world's shared generator (world().random()), so that a seeded run
// repeats itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/physics/physics_types.h"
#include "framework/debug/debug.h"

namespace engine {
class Camera;
}

namespace Quorvix::Framework {

class ExtensionMethods {
public:
    ExtensionMethods() = delete;

    // True when the ray hits a collider on one of the layers within `distance`; `hit` is the nearest.
    static bool RayPickFirst(const engine::Camera& camera, const engine::Vec2& screenPosition,
                             engine::RaycastHit& hit, engine::LayerMask layerMask = engine::kAllLayers,
                             float distance = 100);
    // Every hit along the ray, nearest first.
    static std::vector<engine::RaycastHit> RayPickAll(const engine::Camera& camera,
                                                      const engine::Vec2& screenPosition, float distance,
                                                      engine::LayerMask layerMask);
    // As RayPickFirst, with a sphere of `radius` swept along the ray.
    static bool SpherePickFirst(const engine::Camera& camera, const engine::Vec2& screenPosition,
                                float radius, engine::RaycastHit& hit,
                                engine::LayerMask layerMask = engine::kAllLayers, float distance = 100);
    static std::vector<engine::RaycastHit> SpherePickAll(const engine::Camera& camera,
                                                         const engine::Vec2& screenPosition, float radius,
                                                         engine::LayerMask layerMask = engine::kAllLayers,
                                                         float distance = 100);

    // True when bit `layer` (taken modulo 32) of the mask is set.
    static bool ContainsLayer(uint32_t layerMask, int layer) {
        unsigned bit = static_cast<unsigned>(((layer % 32) + 32) % 32);
        return (layerMask >> bit) & 1u;
    }

    // A uniformly chosen element. An empty collection is reported and gives a default value.
    template <class T, size_t N>
    static T Random(const std::array<T, N>& array, engine::Random& generator) {
        return Pick(array.data(), N, "Array", generator);
    }
    template <class T>
    static T Random(const std::vector<T>& list, engine::Random& generator) {
        return Pick(list.data(), list.size(), "List", generator);
    }
    // The forms that accept a missing collection, reported like an empty one.
    template <class T>
    static T Random(const std::vector<T>* list, engine::Random& generator) {
        Debug::Assert(list != nullptr, "List must not be null");
        return list ? Random(*list, generator) : T{};
    }
    template <class T>
    static T Random(const T* array, size_t count, engine::Random& generator) {
        Debug::Assert(array != nullptr, "Array must not be null");
        return array ? Pick(array, count, "Array", generator) : T{};
    }

    // `s` without its last character; an empty text is reported and stays empty.
    static std::string PopLast(const std::string& s) {
        Debug::Assert(!s.empty(), "The text must not be empty");
        return s.empty() ? s : s.substr(0, s.size() - 1);
    }

private:
    template <class T>
    static T Pick(const T* items, size_t count, const char* kind, engine::Random& generator) {
        Debug::Assert(count > 0, std::string(kind) + " must not be empty");
        if (count == 0) return T{};
        return items[static_cast<size_t>(generator.Range(0, static_cast<int>(count)))];
    }
};

}  // namespace Quorvix::Framework
