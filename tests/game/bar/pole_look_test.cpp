// A picture of the pole after weight and colour changes: the right (yellow) bucket is heavier and
// bigger, the pole turned, the left bucket repainted red, the pole's halves in the buckets'
// colours. The test reads those colours and where they are from the picture; it is also written
// to the test folder as pole_look.png to look at. Skipped where no GL context can be had.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/gl/screenshot.h"
#include "engine/render/light.h"
#include "game/bar/pole_scene_fixture.h"

namespace {

struct Census {
    long pixels = 0;
    double sumX = 0, sumY = 0;
    double MeanX() const { return pixels ? sumX / pixels : -1; }
    double MeanY() const { return pixels ? sumY / pixels : -1; }
};

// The pixels of an RGBA32 image that `wanted` picks, and where they are on average.
Census CountPixels(SDL_Surface* image, bool (*wanted)(int r, int g, int b)) {
    Census census;
    for (int y = 0; y < image->h; ++y) {
        const auto* row = static_cast<const Uint8*>(image->pixels) + y * image->pitch;
        for (int x = 0; x < image->w; ++x) {
            const Uint8* p = row + 4 * x;
            if (!wanted(p[0], p[1], p[2])) continue;
            ++census.pixels;
            census.sumX += x;
            census.sumY += y;
        }
    }
    return census;
}

bool IsRed(int r, int g, int b) {
    return r > 180 && g < 90 && b < 90;
}
bool IsYellow(int r, int g, int b) {
    return r > 180 && g > 170 && b < 90;
}
bool IsBlue(int r, int g, int b) {
    return b > 180 && r < 90 && g < 140;
}

}  // namespace

TEST(PoleLook, AHeavierRightBucketTurnsThePoleAndGrows) {
    std::string path = testing::TempDir() + "pole_look.png";
    auto shot = engine::MakeScreenshot(path, 12);
    gamebar_testing::PoleScene s;
    auto* camera = s.world.CreateObject("Camera");
    // Behind the runner and above, looking down into the buckets.
    camera->transform().SetPosition({0, 4.0f, -6.0f});
    camera->transform().SetEulerAngles({30, 0, 0});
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
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(image, nullptr);
    const Census red = CountPixels(image, IsRed), yellow = CountPixels(image, IsYellow),
                 blue = CountPixels(image, IsBlue);
    const int half = image->w / 2;
    SDL_FreeSurface(image);

    ASSERT_GT(red.pixels, 50) << "the repainted left bucket and the pole's left half are red";
    ASSERT_GT(yellow.pixels, 50) << "the right bucket's paint and the pole's right half are yellow";
    EXPECT_EQ(blue.pixels, 0) << "nothing is left of the left bucket's first colour";
    EXPECT_LT(red.MeanX(), half) << "red is on the left";
    EXPECT_GT(yellow.MeanX(), half) << "yellow is on the right";
    // Six units more on the right turn the pole by 60 degrees, its right end up.
    EXPECT_LT(yellow.MeanY() + 100, red.MeanY()) << "the pole did not turn";
}
