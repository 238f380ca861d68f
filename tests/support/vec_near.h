// Closeness checks for vectors, shared by the tests.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/math.h"

namespace vec_test {

// Each coordinate of `got` within `tolerance` of `want`, reported one by one when not.
inline void ExpectNear(const engine::Vec3& got, const engine::Vec3& want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// The two points less than `distance` apart.
inline bool Near(const engine::Vec3& a, const engine::Vec3& b, float distance = 1e-3f) {
    return glm::distance(a, b) < distance;
}

}  // namespace vec_test
