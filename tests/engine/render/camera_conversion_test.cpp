// Screen, viewport and world conversions of the camera (screen pixels from the bottom left).
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "support/vec_near.h"

namespace {

using engine::Vec3;

using vec_test::ExpectNear;

// A world with one camera, for tests that differ in screen size and pose. Each test must call
// Make() before it uses `graphics` or `camera`, which are null until then. Both point to objects
// created through `world`, so they must not be deleted here.
struct CameraFixture : ::testing::Test {
    void Make(int width, int height, Vec3 position = {0, 0, 0}, Vec3 euler = {0, 0, 0}) {
        graphics = &world.AddSubsystem<engine::Graphics>(world, width, height);
        auto* go = world.CreateObject("Camera");
        go->transform().SetPosition(position);
        go->transform().SetEulerAngles(euler);
        camera = go->AddComponent<engine::Camera>();
    }
    engine::World world;
    engine::Graphics* graphics = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(CameraFixture, ScreenAndViewportOnA1080By1920Screen) {
    Make(1080, 1920);
    struct Case {
        Vec3 screen, viewport;
    };
    // Each viewport value is the pixel divided by the screen size: 270 / 1080 = 0.25 and 1440 /
    // 1920 = 0.75. The depth in z passes through unchanged. The last case lies off the screen,
    // -108 / 1080 = -0.1 and 2112 / 1920 = 1.1, and must not be clamped to 0 to 1.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{540, 960, 0}, {0.5f, 0.5f, 0}},
        {{1080, 1920, 0}, {1, 1, 0}},
        {{270, 1440, 5}, {0.25f, 0.75f, 5}},
        {{-108, 2112, 1}, {-0.1f, 1.1f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "," << c.screen.y);
        ExpectNear(camera->ScreenToViewportPoint(c.screen), c.viewport, 1e-3f);
        ExpectNear(camera->ViewportToScreenPoint(c.viewport), c.screen, 1e-3f);
    }
    EXPECT_EQ(camera->pixelWidth(), 1080);
    EXPECT_EQ(camera->pixelHeight(), 1920);
}

TEST_F(CameraFixture, RoundTripsScreenViewportWorldAndBack) {
    Make(1080, 1920, {1, 2, -10}, {15, 30, 0});
    // The points cover the centre, two opposite corners and depths from 0.5 to 250, seen by a
    // camera that is both moved and turned, so an error in either part of its pose shows.
    const Vec3 screens[] = {{540, 960, 3}, {0, 0, 10}, {1080, 1920, 0.5f}, {123, 1700, 42}, {900, 100, 250}};
    for (const Vec3& s : screens) {
        SCOPED_TRACE(testing::Message() << s.x << "," << s.y << "," << s.z);
        Vec3 world = camera->ScreenToWorldPoint(s);
        // The depth is the distance in front of the camera along its forward axis.
        EXPECT_NEAR(glm::dot(world - camera->transform().position(), camera->transform().forward()), s.z,
                    1e-3f);
        // The tolerance is wider in pixels than in world units. At depth 0.5 the view is about
        // 0.58 units high, so one unit spans some 3300 pixels and a tiny rounding error in the
        // world point grows by that factor.
        ExpectNear(camera->WorldToScreenPoint(world), s, 2e-2f);
        Vec3 viewport = camera->WorldToViewportPoint(world);
        ExpectNear(camera->ViewportToWorldPoint(viewport), world, 2e-3f);
        ExpectNear(camera->ViewportToScreenPoint(viewport), s, 2e-2f);
    }
}

TEST_F(CameraFixture, LeftHandedAxesPutPlusXOnTheRightAndPlusYAtTheTop) {
    Make(540, 960);
    // The camera is not rotated and looks along +Z, so each of these points is 5 in front of it.
    // They differ from the centre point by one unit on one axis, which must move one screen
    // coordinate and leave the other.
    Vec3 right = camera->WorldToScreenPoint({1, 0, 5});
    Vec3 up = camera->WorldToScreenPoint({0, 1, 5});
    Vec3 centre = camera->WorldToScreenPoint({0, 0, 5});
    ExpectNear(centre, {270, 480, 5}, 1e-3f);
    EXPECT_GT(right.x, 270);
    EXPECT_NEAR(right.y, 480, 1e-3f);
    EXPECT_GT(up.y, 480);
    EXPECT_NEAR(up.x, 270, 1e-3f);
    // The vertical field of view reaches the top edge at tan(30 degrees) x depth.
    EXPECT_NEAR(camera->WorldToViewportPoint({0, std::tan(glm::radians(30.0f)) * 5, 5}).y, 1, 1e-4f);
}

TEST_F(CameraFixture, RayFromTheCameraThroughAScreenPoint) {
    Make(540, 960, {0, 5, -5}, {45, 0, 0});
    engine::Ray centre = camera->ScreenPointToRay({270, 480, 0});
    ExpectNear(centre.origin, camera->transform().position(), 1e-3f);
    ExpectNear(centre.direction, camera->transform().forward(), 1e-3f);
    // A ray through any point passes through the world point drawn there.
    Vec3 target{1.5f, 0.2f, 3};
    Vec3 screen = camera->WorldToScreenPoint(target);
    engine::Ray ray = camera->ScreenPointToRay(screen);
    // The direction has length 1, as checked below, so this product is the distance along the ray
    // to the point nearest the target. If the ray missed the target, that point would differ from
    // it.
    float along = glm::dot(target - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(along), target, 1e-3f);
    EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
}

TEST_F(CameraFixture, ACameraOnPartOfTheScreenConvertsWithinItsRectangle) {
    Make(1000, 2000);
    // The values are x, y, width and height as shares of the screen. On 1000 by 2000 pixels the
    // rectangle starts at (500, 0) and is 500 by 1000. Screen point (750, 500) is therefore (750 -
    // 500) / 500 = 0.5 across and 500 / 1000 = 0.5 up.
    camera->rect = {0.5f, 0, 0.5f, 0.5f};  // the bottom right quarter
    EXPECT_EQ(camera->pixelWidth(), 500);
    ExpectNear(camera->ScreenToViewportPoint({750, 500, 0}), {0.5f, 0.5f, 0}, 1e-3f);
    ExpectNear(camera->ViewportToScreenPoint({0, 0, 0}), {500, 0, 0}, 1e-3f);
    EXPECT_NEAR(camera->aspect(), 0.5f, 1e-6f);
}

TEST_F(CameraFixture, ScreenSizeChangesReachTheCamera) {
    Make(540, 960);
    // The size changes after the camera was made. The centre must now be at 540, 960; a camera
    // that had kept the first size would answer 270, 480.
    graphics->SetScreenSize(1080, 1920);
    ExpectNear(camera->ViewportToScreenPoint({0.5f, 0.5f, 0}), {540, 960, 0}, 1e-3f);
}

TEST(Camera, MainIsTheEnabledCameraWithTheLowestDepth) {
    engine::World world;
    world.AddSubsystem<engine::Graphics>(world, 540, 960);
    auto* a = world.CreateObject("A")->AddComponent<engine::Camera>();
    auto* b = world.CreateObject("B")->AddComponent<engine::Camera>();
    // The camera created second gets the lower depth, so picking the first one created would fail.
    // Once it is disabled, the other must be chosen in spite of its higher depth.
    a->depth = 1;
    b->depth = -1;
    EXPECT_EQ(engine::Camera::Main(world), b);
    b->SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(world), a);
}

}  // namespace
