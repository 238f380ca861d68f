// Draws fixture scenes offscreen and reads pixels at known places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/install_renderer.h"
#include "engine/render/graphics.h"
#include "engine/render/png.h"
#include "engine/render/renderer.h"
#include "gl_test_context.h"
#include "read_back_picture.h"

namespace {

// Each check builds a world that draws offscreen, runs a frame and looks at the result in one of
// two ways. The scene checks go through Load, which fills picture_ with the frame's pixels, and At
// picks single pixels out of it. The batch checks build their cubes in code on top of
// DrawOffscreen and read the renderer's lastFrame() counters instead of pixels. A changed setting
// shows only after another RunFrame, and picture_ keeps the old frame until it is read again.
struct Pixel {
    int r, g, b, a;
};

// Makes `world` draw offscreen at `width` x `height`, seen by a camera 10 units back from the
// origin; the renderer, or null with the reason in `error`.
engine::GlRenderer* DrawOffscreen(engine::World& world, int width, int height, std::string& error) {
    world.AddSubsystem<engine::Graphics>(world, width, height);
    engine::GlRenderer* renderer = engine::InstallRenderer(world, true, error);
    // No camera is made on failure, so the caller has to check for null before it runs a frame or
    // reads the counters.
    if (!renderer) return nullptr;
    auto* cam = world.CreateObject("Camera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>();
    return renderer;
}

class RenderedScene : public ::testing::Test {
protected:
    // Returns void because the ASSERT macros leave the function with a plain return, which a
    // function with a result would not allow.
    void Load(const std::string& file, int width = 540, int height = 960) {
        world_ = std::make_unique<engine::World>();
        world_->assets().AddRoot(BR_FIXTURES_DIR "/render");
        world_->assets().AddRoot(BR_SOURCE_DIR "/assets");
        world_->AddSubsystem<engine::Graphics>(*world_, width, height);
        std::string error;
        renderer_ = engine::InstallRenderer(*world_, true, error);
        ASSERT_NE(renderer_, nullptr) << error;
        // An empty string means the scene loaded; otherwise the check prints the text that came
        // back.
        ASSERT_EQ(world_->LoadSceneFileNow(BR_FIXTURES_DIR "/render/" + file), "");
        world_->RunFrame(1 / 60.f);
        picture_.Read(*renderer_);
    }
    // x, y in screen pixels from the bottom left.
    Pixel At(int x, int y) const {
        const uint8_t* p = picture_.At(x, y);
        return {p[0], p[1], p[2], p[3]};
    }
    void Save(const std::string& name) const { picture_.Save(name); }

    std::unique_ptr<engine::World> world_;
    engine::GlRenderer* renderer_ = nullptr;
    testing_gl::ReadBackPicture picture_;
};

TEST_F(RenderedScene, RedCubeInTheMiddleClearColourAtTheCorners) {
    REQUIRE_GL();
    Load("red_cube.scene.json");
    Save("red_cube.png");
    ASSERT_EQ(picture_.width, 540);
    ASSERT_EQ(picture_.height, 960);
    Pixel middle = At(270, 480);
    EXPECT_GT(middle.r, 120);
    EXPECT_LT(middle.g, 40);
    EXPECT_LT(middle.b, 40);
    // The clear colour (0.1, 0.2, 0.8) at the bottom corners and below the top bar.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{2, 2}, {537, 2}, {2, 930}, {537, 930}}) {
        Pixel p = At(x, y);
        // The clear colour in bytes: 0.1 * 255 = 25.5, 0.2 * 255 = 51 and 0.8 * 255 = 204, with 2
        // levels either way for rounding.
        EXPECT_NEAR(p.r, 26, 2) << x << "," << y;
        EXPECT_NEAR(p.g, 51, 2) << x << "," << y;
        EXPECT_NEAR(p.b, 204, 2) << x << "," << y;
    }
}

TEST_F(RenderedScene, ObjectAtPlusXIsOnTheRightOfACameraLookingAlongPlusZ) {
    REQUIRE_GL();
    Load("red_cube.scene.json");
    // The green ball at x = +1.2 lands right of the middle; nothing green on the left.
    int greenRight = 0, greenLeft = 0;
    for (int x = 0; x < picture_.width; ++x) {
        Pixel p = At(x, 480);
        // The clear colour cannot pass for the ball: its green is only about 51 and its blue about
        // 204. Column 270 itself counts as left.
        bool green = p.g > 200 && p.r < 60 && p.b < 60;
        (x > 270 ? greenRight : greenLeft) += green ? 1 : 0;
    }
    EXPECT_GT(greenRight, 10);
    EXPECT_EQ(greenLeft, 0);
}

TEST_F(RenderedScene, UiIsDrawnOverTheViewInScreenPixels) {
    REQUIRE_GL();
    Load("red_cube.scene.json");
    // The white bar is anchored to the top edge, 20 pixels high.
    Pixel bar = At(270, 955), below = At(270, 935);
    // On a picture 960 high the bar covers rows 940 to 959, so row 955 is inside it and row 935 is
    // 5 pixels below its edge.
    EXPECT_GT(bar.r, 250);
    EXPECT_GT(bar.g, 250);
    EXPECT_GT(bar.b, 250);
    EXPECT_LT(below.r, 60);
}

TEST_F(RenderedScene, MissingMeshTextureAndFontWarnByNameAndShowMagenta) {
    REQUIRE_GL();
    std::vector<std::string> warnings;
    // Set before Load so that warnings from both loading and the first frame are caught. The
    // lambda holds a reference to `warnings`, which is declared first and so outlives the sink.
    engine::log::ScopedSink sink([&](engine::log::Severity s, std::string_view m) {
        if (s == engine::log::Severity::Warning) warnings.emplace_back(m);
    });
    Load("bad_names.scene.json");
    Save("bad_names.png");
    auto warned = [&](const std::string& name) {
        // Looks for the name anywhere in a message, so the wording around it can change freely.
        for (const auto& w : warnings)
            if (w.find(name) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(warned("teapot"));
    EXPECT_TRUE(warned("textures/not_there.png"));
    EXPECT_TRUE(warned("fonts/Nope.ttf"));
    auto magenta = [](Pixel p) { return p.r > 200 && p.g < 40 && p.b > 200; };
    // The cube with the missing texture (right) and the placeholder for the unknown mesh (left).
    const int row = 480;
    bool left = false, right = false;
    for (int x = 0; x < picture_.width; ++x) {
        if (!magenta(At(x, row))) continue;
        (x < 270 ? left : right) = true;
    }
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
}

TEST_F(RenderedScene, InstancedAndOneCallEachDrawTheSamePicture) {
    REQUIRE_GL();
    Load("red_cube.scene.json");
    std::vector<uint8_t> instanced = picture_.pixels;
    // Kept now because lastFrame() will describe the second frame once that has run.
    int calls = renderer_->lastFrame().drawCalls;
    renderer_->SetInstancing(false);
    world_->RunFrame(1 / 60.f);
    int w, h;
    // The pictures must match byte for byte, alpha included, so the scene has to stand still:
    // anything that moved in the extra 1/60 second would fail this too.
    EXPECT_EQ(renderer_->ReadPixels(w, h), instanced);
    // Equal counts pass, since a scene with no copies to join needs as many calls either way.
    EXPECT_GE(renderer_->lastFrame().drawCalls, calls);
}

TEST(RenderedBatches, CopiesOfOneMeshAndMaterialAreOneCallAndHiddenOnesAreCulled) {
    REQUIRE_GL();
    engine::World world;
    std::string error;
    engine::GlRenderer* renderer = DrawOffscreen(world, 540, 960, error);
    ASSERT_NE(renderer, nullptr) << error;
    auto shared = engine::Material::Create(engine::Color::Red());
    auto other = engine::Material::Create(engine::Color::Blue());
    auto add = [&](engine::Vec3 where, const engine::MaterialRef& m) {
        auto* go = world.CreateObject("Cube");
        go->transform().SetPosition(where);
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({m});
    };
    // A grid of 5 columns and 4 rows: i = 7 gives x = 7 % 5 - 2 = 0 and y = 7 / 5 - 2 = -1.
    for (int i = 0; i < 20; ++i)
        add({static_cast<float>(i % 5) - 2, static_cast<float>(i / 5) - 2, 0}, shared);
    for (int i = 0; i < 3; ++i) add({0, 0, -20.0f - i}, shared);  // behind the camera
    add({0, 3, 0}, other);
    world.RunFrame(1 / 60.f);
    // One call for the red cubes in view and one for the blue cube.
    EXPECT_EQ(renderer->lastFrame().drawCalls, 2);
    // The 20 red cubes of the grid and the blue one; the 3 behind the camera count as culled
    // instead.
    EXPECT_EQ(renderer->lastFrame().itemsDrawn, 21);
    EXPECT_EQ(renderer->lastFrame().renderersCulled, 3);
    renderer->SetInstancing(false);
    world.RunFrame(1 / 60.f);
    // Without instancing each drawn cube costs a call of its own, so the count equals itemsDrawn.
    EXPECT_EQ(renderer->lastFrame().drawCalls, 21);
}

// Renderers with their own copies of one material (as a colour change makes them) still share a
// call while the copies draw alike; a copy that differs in what it draws is a call of its own.
struct CopyCase {
    const char* name;
    // A plain function pointer, so the lambdas in the case list cannot capture anything.
    void (*change)(engine::Material&);
    int calls;
};

class RenderedCopies : public ::testing::TestWithParam<CopyCase> {};

TEST_P(RenderedCopies, CopiesThatDrawAlikeShareACall) {
    REQUIRE_GL();
    engine::World world;
    std::string error;
    engine::GlRenderer* renderer = DrawOffscreen(world, 120, 80, error);
    ASSERT_NE(renderer, nullptr) << error;
    auto shared = engine::Material::Create(engine::Color::Red());
    // Textured from the start, so the scale and scroll cases change a material that has a texture
    // to place.
    shared->SetTexture("_BaseMap", engine::Texture::FromPixels(1, 1, {255, 255, 255, 255}));
    std::vector<engine::MeshRenderer*> cubes;
    for (int i = 0; i < 3; ++i) {
        auto* go = world.CreateObject("Cube");
        go->transform().SetPosition({static_cast<float>(i) * 2 - 2, 0, 0});
        cubes.push_back(go->AddComponent<engine::MeshRenderer>());
        cubes.back()->SetSharedMaterials({shared});
    }
    for (auto* cube : cubes) cube->material();  // each its own copy, unchanged
    // The middle cube is the one changed. The two outer ones must still share a call although it
    // was created between them; joining only neighbours in that order would take 3 calls, not 2.
    GetParam().change(*cubes[1]->material());
    world.RunFrame(1 / 60.f);
    EXPECT_EQ(renderer->lastFrame().drawCalls, GetParam().calls);
    EXPECT_EQ(renderer->lastFrame().itemsDrawn, 3);
}

// The case names become part of the test names, so each must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Changes, RenderedCopies,
    ::testing::Values(
        CopyCase{"unchanged", [](engine::Material&) {}, 1},
        CopyCase{"same_colour_set_again", [](engine::Material& m) { m.SetColor(engine::Color::Red()); }, 1},
        CopyCase{"colour", [](engine::Material& m) { m.SetColor(engine::Color::Blue()); }, 2},
        CopyCase{"shader", [](engine::Material& m) { m.shader = engine::ShaderKind::Unlit; }, 2},
        CopyCase{"fog", [](engine::Material& m) { m.fog = false; }, 2},
        CopyCase{"texture_scale",
                 [](engine::Material& m) {
                     // On a texture of one white pixel this changes nothing to be seen; the
                     // setting alone is expected to split the call.
                     m.textureScale = {2, 2};
                 },
                 2},
        CopyCase{"texture_scroll",
                 [](engine::Material& m) {
                     m.textureScroll = {0.5f, 0};
                 },
                 2},
        CopyCase{"texture",
                 [](engine::Material& m) {
                     m.SetTexture("_BaseMap", engine::Texture::FromPixels(1, 1, {0, 255, 0, 255}));
                 },
                 2}),
    [](const ::testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

}  // namespace
