// Renderers' material lists (shared versus own copies), draw collection, built-in meshes and ribbons.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/render/ribbon.h"
#include "engine/render/sprite_renderer.h"
#include "engine/spline/spline_path.h"

namespace {

using engine::Material;

// materials() hands out copies that belong to the renderer, while sharedMaterials() shows what is
// in the slots now. The test edits a copy through the first and reads the outcome through the
// second.
TEST(RendererMaterials, OwnCopiesLeaveTheSharedMaterialsAlone) {
    engine::World world;
    auto body = Material::Create(engine::Color::White());
    auto paint = Material::Create(engine::Color::Red());
    auto* a = world.CreateObject("A")->AddComponent<engine::MeshRenderer>();
    auto* b = world.CreateObject("B")->AddComponent<engine::MeshRenderer>();
    a->SetSharedMaterials({body, paint});
    b->SetSharedMaterials({body, paint});

    // The second material is the paint: recolour A's and give the list back.
    auto list = a->materials();
    ASSERT_EQ(list.size(), 2u);
    // Changes only A's copy; the slot is checked after the list has been given back.
    list[1]->SetColor(engine::Color::Blue());
    a->SetMaterials(list);
    EXPECT_EQ(a->sharedMaterials()[1]->GetColor(), engine::Color::Blue());
    EXPECT_EQ(paint->GetColor(), engine::Color::Red());
    // Compares addresses, not colours: B must still hold the same paint object, not an equal copy
    // of it.
    EXPECT_EQ(b->sharedMaterials()[1].get(), paint.get());

    // Replacing one slot with a palette material puts that very material in.
    list[1] = paint;
    a->SetMaterials(list);
    EXPECT_EQ(a->sharedMaterials()[1].get(), paint.get());
}

// A texture name the shader does not have is refused: SetTexture returns false and a later
// GetTexture gives null. The test sets up no asset library, so only the path of the file texture
// is checked, not its pixels.
TEST(RendererMaterials, TexturePropertiesAreTheShadersOwn) {
    auto m = Material::Create(engine::Color::White());
    EXPECT_TRUE(m->HasTexture("_BaseMap"));
    EXPECT_FALSE(m->HasTexture("_Nope"));
    EXPECT_TRUE(m->SetTexture("_BaseMap", engine::Texture::FromFile("textures/a.png")));
    EXPECT_FALSE(m->SetTexture("_Nope", engine::Texture::FromFile("textures/a.png")));
    EXPECT_EQ(m->GetTexture("_BaseMap")->path(), "textures/a.png");
    EXPECT_EQ(m->GetTexture("_Nope"), nullptr);
}

TEST(MeshRendererDraws, OneItemPerSubMeshAndPlaceholdersForGaps) {
    engine::World world;
    std::vector<std::string> warnings;
    engine::log::ScopedSink sink(
        [&](engine::log::Severity, std::string_view m) { warnings.emplace_back(m); });
    auto* go = world.CreateObject("Thing");
    // The object is inactive while the component is added and named, so that activation already
    // sees the name "teapot".
    go->SetActive(false);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->meshName = "teapot";
    go->SetActive(true);
    // Every severity is recorded here, so the unknown mesh must produce exactly one message and
    // nothing else may be logged.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("teapot"), std::string::npos);
    engine::DrawList list;
    r->CollectDraws(list);
    ASSERT_EQ(list.items.size(), 1u);
    // Both checks compare addresses, so they rely on the placeholder material and the built-in
    // cube being shared objects that are the same on each call.
    EXPECT_EQ(list.items[0].material, &engine::PlaceholderMaterial());
    EXPECT_EQ(list.items[0].mesh, engine::BuiltinMesh("cube").get());

    // A mesh with two sub-meshes and one material: the second draws the placeholder.
    auto mesh = std::make_shared<engine::Mesh>(*engine::BuiltinMesh("cube"));
    // Each pair is a first index and an index count. The cube's 36 indices are split into 0 to 17
    // and 18 to 35, six triangles each. The mesh is a copy, so the shared built-in cube keeps its
    // own parts.
    mesh->subMeshes = {{0, 18}, {18, 18}};
    r->SetMesh(mesh);
    auto red = Material::Create(engine::Color::Red());
    r->SetSharedMaterials({red});
    // Emptied so that the count below covers only the new collection.
    list.items.clear();
    r->CollectDraws(list);
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].material, red.get());
    // Sub-mesh i takes material i; slot 1 does not exist, so the gap is filled rather than the
    // part being left out.
    EXPECT_EQ(list.items[1].material, &engine::PlaceholderMaterial());
}

TEST(BuiltinMeshes, AllExistWithOutwardFacingTriangles) {
    for (const std::string& name : engine::BuiltinMeshNames()) {
        SCOPED_TRACE(name);
        auto mesh = engine::BuiltinMesh(name);
        ASSERT_NE(mesh, nullptr);
        ASSERT_FALSE(mesh->indices.empty());
        EXPECT_GT(mesh->boundsRadius, 0);
        // Counter-clockwise from the front in left-handed axes: the geometric cross product
        // points against the normal.
        for (size_t i = 0; i < mesh->indices.size(); i += 3) {
            const auto& a = mesh->vertices[mesh->indices[i]];
            const auto& b = mesh->vertices[mesh->indices[i + 1]];
            const auto& c = mesh->vertices[mesh->indices[i + 2]];
            engine::Vec3 cross = glm::cross(b.position - a.position, c.position - a.position);
            // A triangle with practically no area has no usable direction, and rounding could give
            // its product either sign.
            if (glm::length(cross) < 1e-9f) continue;
            // Only the sign matters, so nothing is normalised. For a face towards -z with corners
            // (0,0,0), (1,0,0) and (0,1,0), the cross product is (0,0,1) and the normals add up to
            // (0,0,-3), which gives -3.
            ASSERT_LE(glm::dot(cross, a.normal + b.normal + c.normal), 0) << "triangle " << i / 3;
        }
    }
    // An unknown name gives null, not a substitute; the placeholder cube is the renderer's doing.
    EXPECT_EQ(engine::BuiltinMesh("teapot"), nullptr);
}

// No rebuild is requested anywhere: CollectDraws alone has to notice that the path's points have
// changed.
TEST(TrackRibbon, FollowsThePathAndRebuildsWhenItChanges) {
    engine::World world;
    auto* go = world.CreateObject("Track");
    auto* path = go->AddComponent<engine::SplinePath>();
    path->SetPoints({{0, 0, 0}, {0, 0, 10}});
    auto* ribbon = go->AddComponent<engine::TrackRibbon>();
    ribbon->path = engine::Ref<engine::SplinePath>(path);
    ribbon->width = 4;
    engine::DrawList list;
    ribbon->CollectDraws(list);
    ASSERT_EQ(list.items.size(), 1u);
    const engine::Mesh* mesh = list.items[0].mesh;
    // The extremes start far outside the ribbon, so the first vertex replaces them.
    float minX = 1e9f, maxX = -1e9f, maxZ = -1e9f;
    for (const auto& v : mesh->vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        maxZ = std::max(maxZ, v.position.z);
        EXPECT_NEAR(v.normal.y, 1, 1e-4f);
    }
    // The width is centred on the path: 4 units round x = 0 reach from -2 to 2. The far edge lies
    // at the path's last point, z = 10.
    EXPECT_NEAR(minX, -2, 1e-3f);
    EXPECT_NEAR(maxX, 2, 1e-3f);
    EXPECT_NEAR(maxZ, 10, 1e-3f);

    path->SetPoints({{0, 0, 0}, {0, 0, 20}});
    list.items.clear();
    ribbon->CollectDraws(list);
    float newMaxZ = -1e9f;
    // Takes the mesh from the new list instead of the earlier pointer, since a rebuild may have
    // replaced it.
    for (const auto& v : list.items[0].mesh->vertices) newMaxZ = std::max(newMaxZ, v.position.z);
    EXPECT_NEAR(newMaxZ, 20, 1e-3f);
}

}  // namespace

namespace {

TEST(SpriteRendererDraws, NothingWithoutASpriteAndABlendedQuadWithOne) {
    engine::World world;
    auto* go = world.CreateObject("Sprite");
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    engine::DrawList list;
    sprite->CollectDraws(list);
    EXPECT_TRUE(list.items.empty());
    // A single opaque white pixel: the item must be marked transparent even though the image has
    // no see-through part.
    sprite->sprite = engine::Texture::FromPixels(1, 1, {255, 255, 255, 255});
    sprite->size = {2, 3};
    sprite->color = engine::Color::Green();
    sprite->CollectDraws(list);
    ASSERT_EQ(list.items.size(), 1u);
    const engine::DrawItem& item = list.items[0];
    // The item carries a plain pointer to the texture, so the sprite has to outlive the draw
    // list's use.
    EXPECT_EQ(item.texture, sprite->sprite.get());
    EXPECT_TRUE(item.transparent);
    EXPECT_TRUE(item.twoSided);
    EXPECT_EQ(item.tint, engine::Color::Green());
    // Columns 0 and 1 of the model matrix are the quad's x and y axes in the world. The object
    // itself is unscaled, so their lengths are the sprite's size, 2 and 3.
    EXPECT_NEAR(glm::length(engine::Vec3(item.model[0])), 2, 1e-5f);
    EXPECT_NEAR(glm::length(engine::Vec3(item.model[1])), 3, 1e-5f);
}

}  // namespace
