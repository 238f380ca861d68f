// The steps a surface's pixels take (light, base texture, fog), each combination drawn offscreen
// and read back against the same arithmetic done here; and cameras that share a material each
// drawing with their own view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/fog.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/install_renderer.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "gl_test_context.h"
#include "read_back_picture.h"

namespace {

using engine::Color;
using engine::Vec3;

// Two checks on a small picture, each reading a frame back after one RunFrame. The first puts a
// sun and a fog in the world in every case and lets only the material choose its steps, so a step
// applied without being asked for shows as a wrong colour. Its middle pixel is compared with
// ExpectedColour, which has to follow the same order as the renderer: texture, light, fog, clamp.
// The second splits the picture between two cameras and looks for a red quad in the middle of each
// half.
constexpr int kStepsWidth = 120, kStepsHeight = 80;

// `name` ends up in both the test's name and the saved picture's file name, so it has to suit
// both.
struct StepsCase {
    const char* name;
    bool lit, textured, fogged;
};

// The colour the steps give to a surface facing the light head on, `distance` from the camera.
Vec3 ExpectedColour(const StepsCase& c, const Color& material, const Color& texel,
                    const engine::DirectionalLight& light, const engine::Fog& fog, float distance) {
    Vec3 rgb(material.r, material.g, material.b);
    if (c.textured) rgb *= Vec3(texel.r, texel.g, texel.b);
    if (c.lit) {
        // Head on, the cosine between surface and light is 1, so with softness 0.4 this is 1.4 /
        // 1.4 = 1: softness must not dim a surface that faces the light.
        const float wrapped = std::clamp((1 + light.softness) / (1 + light.softness), 0.0f, 1.0f);
        rgb *= Vec3(light.ambientColor.r, light.ambientColor.g, light.ambientColor.b) +
               Vec3(light.color.r, light.color.g, light.color.b) * light.intensity * wrapped;
    }
    if (c.fogged) {
        // With the fog set up below, from 4 to 16, a distance of 10 gives (10 - 4) / 12 = 0.5.
        const float amount = fog.AmountAt(distance);
        // Fog comes after light and texture, so it hides both. In the "fogged" case (0.9, 0.7,
        // 0.5) mixed half with blue gives (0.45, 0.35, 0.75), about 115, 89 and 191 in bytes.
        rgb = rgb * (1 - amount) + Vec3(fog.color.r, fog.color.g, fog.color.b) * amount;
    }
    // Clamped only at the end, so a colour brighter than 1 enters the fog mix at its full value.
    return glm::clamp(rgb, Vec3(0), Vec3(1)) * 255.0f;
}

class SurfaceSteps : public ::testing::TestWithParam<StepsCase> {};

TEST_P(SurfaceSteps, EachStepIsAppliedOnlyWhereTheMaterialAsksForIt) {
    REQUIRE_GL();
    const StepsCase& c = GetParam();
    engine::World world;
    world.AddSubsystem<engine::Graphics>(world, kStepsWidth, kStepsHeight);
    std::string error;
    engine::GlRenderer* renderer = engine::InstallRenderer(world, true, error);
    ASSERT_NE(renderer, nullptr) << error;

    auto* cam = world.CreateObject("Camera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->backgroundColor = Color::Black();
    // The light travels along +z, so it meets the quad (facing -z) head on.
    auto* sun = world.CreateObject("Sun")->AddComponent<engine::DirectionalLight>();
    sun->color = Color{0.5f, 0.5f, 0.5f, 1};
    sun->ambientColor = Color{0.2f, 0.25f, 0.3f, 1};
    sun->softness = 0.4f;
    auto* fog = world.CreateObject("Haze")->AddComponent<engine::Fog>();
    fog->color = Color{0, 0, 1, 1};
    fog->startDistance = 4;
    fog->endDistance = 16;

    const Color colour{0.9f, 0.7f, 0.5f, 1};
    auto material =
        engine::Material::Create(colour, c.lit ? engine::ShaderKind::Lit : engine::ShaderKind::Unlit);
    material->fog = c.fogged;
    if (c.textured) {
        // One pixel, so it does not matter where on the quad the texture is sampled. `texel` below
        // holds the same numbers as fractions; change both together.
        material->SetTexture("_BaseMap", engine::Texture::FromPixels(1, 1, {255, 128, 204, 255}));
    }
    auto* quad = world.CreateObject("Quad");
    quad->transform().SetLocalScale({40, 40, 1});
    auto* r = quad->AddComponent<engine::MeshRenderer>();
    r->SetMesh(engine::BuiltinMesh("quad"));
    r->SetSharedMaterials({material});

    world.RunFrame(1 / 60.f);
    testing_gl::ReadBackPicture picture;
    picture.Read(*renderer);
    picture.Save(std::string("surface_steps_") + c.name + ".png");
    const Color texel{1, 128 / 255.f, 204 / 255.f, 1};
    // The 10 is the gap between the camera at z = -10 and the quad at z = 0. It holds at the
    // middle pixel, where the view goes straight ahead.
    const Vec3 want = ExpectedColour(c, colour, texel, *sun, *fog, 10);
    const uint8_t* got = picture.At(kStepsWidth / 2, kStepsHeight / 2);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 3) << c.name << " channel " << i;
}

// The eight cases are every combination of the three switches.
INSTANTIATE_TEST_SUITE_P(
    Combinations, SurfaceSteps,
    ::testing::Values(StepsCase{"plain", false, false, false}, StepsCase{"lit", true, false, false},
                      StepsCase{"textured", false, true, false}, StepsCase{"fogged", false, false, true},
                      StepsCase{"lit_textured", true, true, false},
                      StepsCase{"lit_fogged", true, false, true},
                      StepsCase{"textured_fogged", false, true, true}, StepsCase{"all", true, true, true}),
    [](const ::testing::TestParamInfo<StepsCase>& info) { return std::string(info.param.name); });

TEST(SurfaceStepsCameras, TwoCamerasSharingAMaterialEachDrawWithTheirOwnView) {
    REQUIRE_GL();
    engine::World world;
    world.AddSubsystem<engine::Graphics>(world, kStepsWidth, kStepsHeight);
    std::string error;
    engine::GlRenderer* renderer = engine::InstallRenderer(world, true, error);
    ASSERT_NE(renderer, nullptr) << error;
    // Two cameras, left and right halves of the screen, both looking along +z; a small red quad
    // sits in front of each camera only, so each half shows a red middle only with its own view.
    const float xs[] = {-50, 50};
    // The cameras are 100 units apart, so drawing one half with the other camera's view would put
    // its quad far off to the side and leave the middle black.
    for (int i = 0; i < 2; ++i) {
        auto* go = world.CreateObject("Camera");
        go->transform().SetPosition({xs[i], 0, -10});
        auto* camera = go->AddComponent<engine::Camera>();
        // In fractions of the screen: x from 0 to 0.5 for the first camera and 0.5 to 1 for the
        // second, which is columns 0 to 59 and 60 to 119.
        camera->rect = {i * 0.5f, 0, 0.5f, 1};
        camera->depth = static_cast<float>(i);
        camera->backgroundColor = Color::Black();
    }
    // One material object for both quads, so nothing that belongs to a camera's view may stick to
    // it between the two draws.
    auto red = engine::Material::Create(Color::Red(), engine::ShaderKind::Unlit);
    for (float x : xs) {
        auto* quad = world.CreateObject("Quad");
        quad->transform().SetPosition({x, 0, 0});
        quad->transform().SetLocalScale({2, 2, 1});
        auto* r = quad->AddComponent<engine::MeshRenderer>();
        r->SetMesh(engine::BuiltinMesh("quad"));
        r->SetSharedMaterials({red});
    }
    world.RunFrame(1 / 60.f);
    testing_gl::ReadBackPicture picture;
    picture.Read(*renderer);
    picture.Save("surface_steps_cameras.png");
    for (int x : {kStepsWidth / 4, 3 * kStepsWidth / 4}) {
        EXPECT_GT(picture.At(x, kStepsHeight / 2)[0], 200) << "middle of the half at x " << x;
        // Black near the bottom edge shows that the quad is seen at its proper size and the half
        // is not simply filled with red.
        EXPECT_LT(picture.At(x, 2)[0], 50) << "bottom of the half at x " << x;
    }
}

}  // namespace
