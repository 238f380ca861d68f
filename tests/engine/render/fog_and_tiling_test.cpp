// Distance fog and repeating, moving textures, drawn offscreen and read back.
#include <gtest/gtest.h>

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
#include "engine/render/mesh.h"
#include "engine/render/png.h"
#include "engine/render/renderer.h"
#include "gl_test_context.h"
#include "read_back_picture.h"

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

struct AmountCase {
    float start, end, distance, amount;
};

TEST(Fog, AmountGrowsLinearlyFromStartToEnd) {
    const AmountCase cases[] = {
        {10, 30, 0, 0},
        {10, 30, 10, 0},
        {10, 30, 20, 0.5f},
        {10, 30, 30, 1},
        {10, 30, 500, 1},
        // An end at or before the start fogs everything past the start.
        {10, 10, 10, 0},
        {10, 10, 10.5f, 1},
        {20, 5, 21, 1},
    };
    for (const AmountCase& c : cases) {
        engine::Fog fog;
        fog.startDistance = c.start;
        fog.endDistance = c.end;
        EXPECT_FLOAT_EQ(fog.AmountAt(c.distance), c.amount)
            << c.start << ".." << c.end << " at " << c.distance;
    }
}

struct SampledRgb {
    int r, g, b;
};

bool Near(SampledRgb p, SampledRgb q) {
    return std::abs(p.r - q.r) < 12 && std::abs(p.g - q.g) < 12 && std::abs(p.b - q.b) < 12;
}

// A camera at z = -10 looking along +z at unlit quads, on a 540 x 960 picture.
class Picture {
public:
    Picture() {
        world_.AddSubsystem<engine::Graphics>(world_, 540, 960);
        std::string error;
        renderer_ = engine::InstallRenderer(world_, true, error);
        if (!renderer_) ADD_FAILURE() << error;
        auto* cam = world_.CreateObject("Camera");
        cam->transform().SetPosition({0, 0, -10});
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->farClipPlane = 500;
        camera->backgroundColor = Color::Black();
    }
    bool ok() const { return renderer_ != nullptr; }
    engine::World& world() { return world_; }

    // A square quad of `size` units facing the camera, centred at `at`.
    engine::GameObject* Quad(const Vec3& at, float size, engine::MaterialRef material) {
        auto* go = world_.CreateObject("Quad");
        go->transform().SetPosition(at);
        go->transform().SetLocalScale({size, size, 1});
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->SetMesh(engine::BuiltinMesh("quad"));
        r->SetSharedMaterials({std::move(material)});
        return go;
    }

    void Draw(int frames = 1) {
        for (int i = 0; i < frames; ++i) world_.RunFrame(1 / 60.f);
        picture_.Read(*renderer_);
        picture_.Save("fog_and_tiling.png");
    }
    // The pixel where a world point shows.
    SampledRgb At(const Vec3& point) const {
        const Vec3 s = engine::Camera::Main(const_cast<engine::World&>(world_))->WorldToScreenPoint(point);
        const int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
        const uint8_t* p = picture_.At(x, y);
        return {p[0], p[1], p[2]};
    }

private:
    engine::World world_;
    engine::GlRenderer* renderer_ = nullptr;
    testing_gl::ReadBackPicture picture_;
};

engine::MaterialRef Unlit(Color color) {
    return engine::Material::Create(color, engine::ShaderKind::Unlit);
}

TEST(FogPicture, FarSurfacesTakeTheFogColourNearOnesAndFoglessMaterialsKeepTheirs) {
    REQUIRE_GL();
    Picture picture;
    ASSERT_TRUE(picture.ok());
    auto* haze = picture.world().CreateObject("Haze");
    auto* fog = haze->AddComponent<engine::Fog>();
    fog->color = Color::Blue();
    fog->startDistance = 20;
    fog->endDistance = 60;
    auto backdrop = Unlit(Color::Red());
    backdrop->fog = false;
    // Near (10 units: before the start), halfway (40), and far (110: past the end) on the left;
    // far with fog turned off on the right.
    picture.Quad({-1, 2, 0}, 1, Unlit(Color::Red()));
    picture.Quad({-4, -1, 30}, 4, Unlit(Color::Red()));
    picture.Quad({-10, -12, 100}, 10, Unlit(Color::Red()));
    picture.Quad({10, -12, 100}, 10, backdrop);
    picture.Draw();
    EXPECT_TRUE(Near(picture.At({-1, 2, 0}), {255, 0, 0}));
    EXPECT_TRUE(Near(picture.At({-4, -1, 30}), {128, 0, 128}));
    EXPECT_TRUE(Near(picture.At({-10, -12, 100}), {0, 0, 255}));
    EXPECT_TRUE(Near(picture.At({10, -12, 100}), {255, 0, 0}));

    // Without an enabled fog nothing is fogged.
    haze->SetActive(false);
    picture.Draw();
    EXPECT_TRUE(Near(picture.At({-10, -12, 100}), {255, 0, 0}));
}

// A texture whose left half is red and right half green.
engine::TextureRef Halves() {
    std::vector<uint8_t> rgba;
    for (int x = 0; x < 4; ++x) {
        const bool left = x < 2;
        rgba.insert(rgba.end(),
                    {static_cast<uint8_t>(left ? 255 : 0), static_cast<uint8_t>(left ? 0 : 255), 0, 255});
    }
    return engine::Texture::FromPixels(4, 1, std::move(rgba));
}

// The colours at the middles of the eight eighths of a textured quad, left to right.
std::vector<bool> RedAcross(Picture& picture, const Vec3& centre, float size) {
    std::vector<bool> red;
    for (int i = 0; i < 8; ++i) {
        const float x = centre.x - size / 2 + size * (static_cast<float>(i) + 0.5f) / 8;
        const SampledRgb p = picture.At({x, centre.y, centre.z});
        red.push_back(p.r > p.g);
    }
    return red;
}

struct TilingCase {
    const char* name;
    Vec2 scale;
    Vec2 scroll;
    int frames;
    // Per eighth, left to right: whether it shows the same half of the texture as the eighth
    // above it on a quad with the texture placed once and still.
    std::vector<bool> sameAsPlain;
};

class TexturePlacement : public ::testing::TestWithParam<TilingCase> {};

TEST_P(TexturePlacement, RepeatsAndMovesTheTexture) {
    REQUIRE_GL();
    const TilingCase c = GetParam();
    Picture picture;
    ASSERT_TRUE(picture.ok());
    const engine::TextureRef halves = Halves();
    auto plain = Unlit(Color::White());
    plain->SetTexture("_BaseMap", halves);
    auto placed = Unlit(Color::White());
    placed->SetTexture("_BaseMap", halves);
    placed->textureScale = c.scale;
    placed->textureScroll = c.scroll;
    picture.Quad({0, 4.5f, 10}, 8, plain);
    picture.Quad({0, -4.5f, 10}, 8, placed);
    picture.Draw(c.frames);
    const std::vector<bool> above = RedAcross(picture, {0, 4.5f, 10}, 8);
    const std::vector<bool> below = RedAcross(picture, {0, -4.5f, 10}, 8);
    ASSERT_NE(above.front(), above.back()) << "the plain quad shows both halves";
    std::vector<bool> same;
    for (size_t i = 0; i < above.size(); ++i) same.push_back(above[i] == below[i]);
    EXPECT_EQ(same, c.sameAsPlain);
}

INSTANTIATE_TEST_SUITE_P(
    Materials, TexturePlacement,
    ::testing::Values(
        TilingCase{"Plain", {1, 1}, {0, 0}, 1, {true, true, true, true, true, true, true, true}},
        TilingCase{"TwiceAcross", {2, 1}, {0, 0}, 1, {true, true, false, false, false, false, true, true}},
        // Half a texture width per second, for a second: the halves have swapped sides.
        TilingCase{"ScrolledHalfway",
                   {1, 1},
                   {0.5f, 0},
                   60,
                   {false, false, false, false, false, false, false, false}},
        // The texture does not change along v, so a scroll along v leaves the picture as it was.
        TilingCase{
            "ScrolledAlongV", {1, 1}, {0, 0.3f}, 60, {true, true, true, true, true, true, true, true}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
