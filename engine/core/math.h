// Vector, quaternion and matrix types, and the axis conventions of the engine.
//
// Axes: +x right, +y up, +z forward (the direction an unrotated object faces). Angles in data
// files and in Euler helpers are in degrees, applied about z, then x, then y.
#pragma once

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};

inline Quat IdentityRotation() {
    return Quat(1, 0, 0, 0);
}

// Rotation from Euler angles in degrees: z first, then x, then y.
Quat EulerDegrees(const Vec3& degrees);
inline Quat EulerDegrees(float x, float y, float z) {
    return EulerDegrees(Vec3(x, y, z));
}
// Euler angles in degrees (each in 0..360) of a rotation, the inverse of EulerDegrees.
Vec3 ToEulerDegrees(const Quat& rotation);

// Rotation that turns +z to `forward` with +y as close as possible to `up`.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);

// `f` limited to 0..1; NaN gives 0.
inline double Clamp01(double f) {
    if (!(f > 0)) return 0;
    return f > 1 ? 1 : f;
}

// True when every component is a finite number. Inline: every transform change asks it.
inline bool IsFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool IsFinite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace engine
