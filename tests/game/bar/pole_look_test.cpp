// A picture of the pole after weight and colour changes, to look at: the right (yellow) bucket is
// heavier and bigger, the pole turned, the left bucket repainted red, the pole's ends in the
// buckets' colours. Skipped where no GL context can be had.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/gl/screenshot.h"
#include "engine/render/light.h"
#include "game/bar/pole_scene_fixture.h"

TEST(PoleLook, AHeavierRightBucketTurnsThePoleAndGrows) {
    std::string path = testing::TempDir() + "pole_look.png";
    auto shot = std::make_unique<engine::Screenshot>(path, 12);
    gamebar_testing::PoleScene s;
    auto* camera = s.world.CreateObject("Camera");
    camera->transform().SetPosition({0, 1.0f, -6.0f});
    camera->AddComponent<engine::Camera>();
    s.world.CreateObject("Sun")->AddComponent<engine::DirectionalLight>()->transform().SetEulerAngles(
        {40, 20, 0});
    std::string error;
    if (!shot->Prepare(s.world, error)) GTEST_SKIP() << error;

    for (int i = 0; i < 6; ++i) s.manager.AddWeight(1, Colors::Yellow);
    s.left.ModifyColor(Colors::Red);
    for (int frame = 0; frame < 12 && !shot->written(); ++frame) {
        shot->BeforeFrame(s.world);
        s.world.RunFrame(1 / 60.f);
        ASSERT_TRUE(shot->AfterFrame(s.world, error)) << error;
    }
    ASSERT_TRUE(shot->written());
    SDL_Surface* image = IMG_Load(path.c_str());
    ASSERT_NE(image, nullptr);
    EXPECT_GT(image->w, 0);
    SDL_FreeSurface(image);
}
