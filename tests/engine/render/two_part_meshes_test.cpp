// The built-in meshes made of two parts, so a renderer's second material has something to paint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/install_renderer.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh.h"
#include "engine/render/png.h"
#include "engine/render/renderer.h"
#include "gl_test_context.h"
#include "read_back_picture.h"

namespace {

using engine::Vec3;

struct PartCase {
    std::string mesh;
    // Whether a vertex of the second part lies where that part belongs.
    bool (*inSecondPart)(const Vec3&);
};

const PartCase kPartCases[] = {
    // The fill: a flat disc inside the wall, below the rim at y = 1.
    {"bucket",
     [](const Vec3& p) { return std::abs(p.y - 0.7f) < 1e-5f && glm::length(Vec3(p.x, 0, p.z)) < 0.45f; }},
    // The band round the middle of the ball, clear of the poles.
    {"pickup",
     [](const Vec3& p) { return std::abs(p.y) < 0.35f && std::abs(glm::length(p) - 0.5f) < 1e-4f; }},
    // The upper half of the rod, its cap included.
    {"pole", [](const Vec3& p) { return p.y >= -1e-6f && p.y <= 1 + 1e-6f; }},
};

class TwoPartMesh : public ::testing::TestWithParam<PartCase> {};

TEST_P(TwoPartMesh, HasTwoNonEmptyPartsCoveringEveryTriangle) {
    auto mesh = engine::BuiltinMesh(GetParam().mesh);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->subMeshes.size(), 2u);
    const engine::SubMesh &body = mesh->subMeshes[0], &paint = mesh->subMeshes[1];
    EXPECT_GT(body.indexCount, 0u);
    EXPECT_GT(paint.indexCount, 0u);
    EXPECT_EQ(body.firstIndex, 0u);
    EXPECT_EQ(paint.firstIndex, body.indexCount);
    EXPECT_EQ(paint.firstIndex + paint.indexCount, mesh->indices.size());
    for (uint32_t i = paint.firstIndex; i < paint.firstIndex + paint.indexCount; ++i) {
        const Vec3& p = mesh->vertices[mesh->indices[i]].position;
        ASSERT_TRUE(GetParam().inSecondPart(p)) << "index " << i << " at " << p.x << "," << p.y << "," << p.z;
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltinMeshes, TwoPartMesh, ::testing::ValuesIn(kPartCases),
                         [](const auto& info) { return info.param.mesh; });

struct Rgb {
    int r, g, b;
};

// Draws one built-in mesh, three units across, with a red first and a green second material in
// front of a camera at z = -10 looking along +z, and returns the picture.
class TwoMaterialPicture {
public:
    TwoMaterialPicture(const std::string& mesh, const engine::Quat& rotation) {
        world_.AddSubsystem<engine::Graphics>(world_, 540, 960);
        std::string error;
        renderer_ = engine::InstallRenderer(world_, true, error);
        if (!renderer_) {
            ADD_FAILURE() << error;
            return;
        }
        auto* cam = world_.CreateObject("Camera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<engine::Camera>();
        auto* go = world_.CreateObject(mesh);
        go->transform().SetRotation(rotation);
        go->transform().SetLocalScale({3, 3, 3});
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->SetMesh(engine::BuiltinMesh(mesh));
        r->SetSharedMaterials({engine::Material::Create(engine::Color::Red(), engine::ShaderKind::Unlit),
                               engine::Material::Create(engine::Color::Green(), engine::ShaderKind::Unlit)});
        world_.RunFrame(1 / 60.f);
        picture_.Read(*renderer_);
        picture_.Save(mesh + "_two_materials.png");
    }
    bool ok() const { return renderer_ != nullptr; }
    // Offsets in pixels from the middle of the picture, y up.
    Rgb At(int dx, int dy) const {
        const uint8_t* p = picture_.At(picture_.width / 2 + dx, picture_.height / 2 + dy);
        return {p[0], p[1], p[2]};
    }

private:
    engine::World world_;
    engine::GlRenderer* renderer_ = nullptr;
    testing_gl::ReadBackPicture picture_;
};

bool IsRed(Rgb p) {
    return p.r > 200 && p.g < 40 && p.b < 40;
}
bool IsGreen(Rgb p) {
    return p.g > 200 && p.r < 40 && p.b < 40;
}

TEST(TwoMaterialMeshes, BucketOpenTowardTheCameraShowsItsFillInsideTheWall) {
    REQUIRE_GL();
    // Turned so its open top faces the camera.
    TwoMaterialPicture picture("bucket", glm::angleAxis(glm::radians(-90.f), Vec3(1, 0, 0)));
    ASSERT_TRUE(picture.ok());
    EXPECT_TRUE(IsGreen(picture.At(0, 0)));
    EXPECT_TRUE(IsGreen(picture.At(100, 0)));
    // The inner wall and rim between the fill's edge (about 139 pixels out) and the rim's (178).
    EXPECT_TRUE(IsRed(picture.At(160, 0)));
    EXPECT_TRUE(IsRed(picture.At(0, -160)));
}

TEST(TwoMaterialMeshes, PickupShowsItsBandBetweenTopAndBottom) {
    REQUIRE_GL();
    TwoMaterialPicture picture("pickup", engine::IdentityRotation());
    ASSERT_TRUE(picture.ok());
    EXPECT_TRUE(IsGreen(picture.At(0, 0)));
    EXPECT_TRUE(IsGreen(picture.At(60, 0)));
    EXPECT_TRUE(IsRed(picture.At(0, 120)));
    EXPECT_TRUE(IsRed(picture.At(0, -120)));
}

}  // namespace
