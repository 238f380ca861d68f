/*
 * Exercises colour pickups and colour gates against the runner and the two buckets that PoleScene
 * sets up. A pickup is built from its template, placed in the runner's way and picked when
 * Runner/Sphere passes through it, while a gate comes from a second scene loaded on top of the
 * first. Walking runs a frame per step, so contacts arise from the simulation and not from direct
 * calls. Results are read from bucket weights and colours, counted events and "picked" trace
 * lines, so listeners have to be added before the walk.
 */
#include <gtest/gtest.h>

#include "engine/text/text_mesh.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/spline/spline_follower.h"
#include "engine/spline/spline_path.h"
#include "game/bar/pole_scene_fixture.h"
#include "game/character/runner_character.h"
#include "game/modifiers/color_modifier.h"
#include "game/pickups/color_bucket_pickable.h"

using gamebar_testing::FixturesDir;
using gamebar_testing::PoleScene;

namespace {

// Hands on the null that Create gives on failure, and sets the position only on a real object.
// Tests that chain GetComponent onto the result rely on the template loading.
engine::GameObject* MakePickup(PoleScene& s, Colors color, engine::Vec3 at) {
    auto prefab = s.world.assets().LoadTemplate("templates/pickup.template.json");
    auto* go = ColorBucketPickable::Create(s.world, nullptr, prefab, color);
    if (go) go->transform().SetPosition(at);
    return go;
}

// Walks the runner forward 0.2 units a frame for `frames` frames.
void Walk(PoleScene& s, int frames) {
    auto& runner = s.Find("Runner").transform();
    for (int i = 0; i < frames; ++i) {
        // A frame follows each short step so that overlaps along the way can be noticed; one jump
        // of the whole distance could carry the runner past a pickup.
        runner.Translate({0, 0, 0.2f});
        s.Frames(1);
    }
}

}  // namespace

TEST(ColorBucketPickable, CreateGivesWeightOneTheColourAndThePaletteMaterial) {
    PoleScene s;
    auto* go = MakePickup(s, Colors::Purple, {5, 0, 0});
    ASSERT_NE(go, nullptr);
    auto* pickup = go->GetComponent<ColorBucketPickable>();
    ASSERT_NE(pickup, nullptr);
    EXPECT_EQ(pickup->Weight(), 1);
    EXPECT_EQ(pickup->BucketColor(), Colors::Purple);
    auto materials = pickup->colorRender->sharedMaterials();
    // The size is asserted first because the next lines index both slots. Only slot 1 takes the
    // palette material; slot 0 has to keep a different one.
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[1], GameConfigManager::GetMaterial(Colors::Purple));
    EXPECT_NE(materials[0], GameConfigManager::GetMaterial(Colors::Purple));
    ASSERT_NE(pickup->symbolText.get(), nullptr);
    EXPECT_EQ(pickup->symbolText->GetText(), ColorSymbol(Colors::Purple))
        << "the colour's shape, as on the gates";
}

TEST(ColorSymbol, EachColourHasItsOwnShape) {
    const std::vector<std::string> symbols = {ColorSymbol(Colors::Yellow), ColorSymbol(Colors::Blue),
                                              ColorSymbol(Colors::Purple), ColorSymbol(Colors::Red)};
    // Starting j at i + 1 compares each pair once and never a symbol with itself, so four symbols
    // give six comparisons.
    for (size_t i = 0; i < symbols.size(); ++i)
        for (size_t j = i + 1; j < symbols.size(); ++j)
            EXPECT_NE(symbols[i], symbols[j]) << i << " and " << j;
    EXPECT_EQ(ColorSymbol(Colors::Yellow), "\u2605") << "the yellow gate's star";
}

TEST(ColorBucketPickable, CreateWithoutATemplateReportsAndGivesNothing) {
    PoleScene s;
    EXPECT_EQ(ColorBucketPickable::Create(s.world, nullptr, nullptr, Colors::Red), nullptr);
    EXPECT_FALSE(s.debug.Messages(Quorvix::Debug::Severity::Error).empty());
}

struct PickCase {
    const char* name;
    Colors left, right, pickup;
    // Layer put on Runner/Sphere before the walk. With 6 the pick happens; with 3 it does not,
    // even though the colours match.
    int sphereLayer;
    int expectedLeft, expectedRight, expectedPicks;
};
// GoogleTest finds this overload by argument lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const PickCase& c, std::ostream* os) {
    *os << c.name;
}

class ColorBucketPickableRun : public testing::TestWithParam<PickCase> {};

TEST_P(ColorBucketPickableRun, TheRunnersSphereRunningThroughPicksIt) {
    const auto& c = GetParam();
    PoleScene s;
    // Both buckets are recoloured for the case, so the outcome does not depend on the colours the
    // fixture starts with.
    s.left.ModifyColor(c.left);
    s.right.ModifyColor(c.right);
    s.Find("Runner/Sphere").SetLayer(c.sphereLayer);
    auto* pickup = MakePickup(s, c.pickup, {0, 0.5f, 3})->GetComponent<ColorBucketPickable>();
    int picks = 0;
    pickup->onPicked.Add([&](Quorvix::Modules::Pickable& p, engine::GameObject* by) {
        EXPECT_EQ(&p, pickup);
        // The picker handed to listeners is the sphere child that made the contact, not the Runner
        // root that is being moved.
        EXPECT_EQ(by, &s.Find("Runner/Sphere"));
        ++picks;
    });

    // 30 steps of 0.2 move the runner 6 units, well beyond the 3 units at which the pickup stands,
    // so a second pick on the way out would show in the count.
    Walk(s, 30);

    EXPECT_EQ(picks, c.expectedPicks);
    EXPECT_EQ(s.left.CurrentWeight(), c.expectedLeft);
    EXPECT_EQ(s.right.CurrentWeight(), c.expectedRight);
    EXPECT_EQ(s.TraceOf("picked").size(), static_cast<size_t>(c.expectedPicks));
}

// A pick and a weight gain are separate results: NeitherHasIt still expects one pick while both
// weights stay 0, and BothBucketsHaveIt expects one pick to add 1 to both buckets.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorBucketPickableRun,
    testing::Values(PickCase{"MatchesLeft", Colors::Blue, Colors::Yellow, Colors::Blue, 6, 1, 0, 1},
                    PickCase{"BothBucketsHaveIt", Colors::Red, Colors::Red, Colors::Red, 6, 1, 1, 1},
                    PickCase{"NeitherHasIt", Colors::Blue, Colors::Yellow, Colors::Purple, 6, 0, 0, 1},
                    PickCase{"SphereOnAnotherLayer", Colors::Blue, Colors::Yellow, Colors::Blue, 3, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColorBucketPickable, AddsOneWhateverItsWeightSays) {
    PoleScene s;
    auto* pickup = MakePickup(s, Colors::Yellow, {0, 0.5f, 2})->GetComponent<ColorBucketPickable>();
    // The weight is raised to 5 after creation, yet the yellow right bucket must end at 1, because
    // a pick adds one whatever Weight() returns.
    pickup->SetValues(5, Colors::Yellow);
    EXPECT_EQ(pickup->Weight(), 5);
    Walk(s, 20);
    EXPECT_EQ(s.right.CurrentWeight(), 1);
    auto lines = s.TraceOf("picked");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["color"], "Yellow");
    EXPECT_EQ(lines[0]["object"], "Pickup");
}

TEST(ColorModifier, PaintsItsParticlesAndStainOnCreation) {
    PoleScene s;
    ASSERT_EQ(s.world.LoadSceneFileNow((FixturesDir() / "gate.scene.json").string(),
                                       engine::LoadSceneMode::Additive),
              "");
    // Relies on the additively loaded scene being the active one and on the gate being its first
    // root object.
    auto* gate = s.world.activeScene().GetRootGameObjects().front()->GetComponent<ColorModifier>();
    ASSERT_NE(gate, nullptr);
    engine::Color red = GameConfigManager::GetMaterial(Colors::Red)->GetColor();
    EXPECT_EQ(gate->CurrentColorToUse(), red);
    EXPECT_EQ(gate->pSystem->startColor, red);
    EXPECT_EQ(gate->stain->GetComponent<engine::Renderer>()->sharedMaterials().at(0)->GetColor(), red);
}

TEST(ColorModifier, RepaintsTheBucketThatPassesAndKeepsItsWeight) {
    PoleScene s;
    // Two blue weights of 1 bring the left bucket to 2 before the gate, so a repaint that cleared
    // the weight would be caught.
    s.manager.AddWeight(1, Colors::Blue);
    s.manager.AddWeight(1, Colors::Blue);
    ASSERT_EQ(s.world.LoadSceneFileNow((FixturesDir() / "gate.scene.json").string(),
                                       engine::LoadSceneMode::Additive),
              "");
    int leftEvents = 0, rightEvents = 0;
    s.left.OnColorChange.Add([&](ColorBucket&, Colors) { ++leftEvents; });
    s.right.OnColorChange.Add([&](ColorBucket&, Colors) { ++rightEvents; });

    Walk(s, 35);

    EXPECT_EQ(s.left.CurrentColor(), Colors::Red);
    EXPECT_EQ(s.left.CurrentWeight(), 2);
    EXPECT_EQ(leftEvents, 1);
    EXPECT_EQ(s.right.CurrentColor(), Colors::Yellow) << "the gate is in the left lane only";
    EXPECT_EQ(rightEvents, 0);
    // A pickup of the new colour now lands in the left bucket.
    s.manager.AddWeight(1, Colors::Red);
    EXPECT_EQ(s.left.CurrentWeight(), 3);
}

TEST(ColorModifier, ABucketThatAlreadyHasTheColourHearsItAgain) {
    PoleScene s;
    s.left.ModifyColor(Colors::Red);
    ASSERT_EQ(s.world.LoadSceneFileNow((FixturesDir() / "gate.scene.json").string(),
                                       engine::LoadSceneMode::Additive),
              "");
    int leftEvents = 0;
    // Added after the bucket was already turned red above, so the one event counted comes from the
    // gate and not from the test's own call.
    s.left.OnColorChange.Add([&](ColorBucket&, Colors c) {
        EXPECT_EQ(c, Colors::Red);
        ++leftEvents;
    });
    Walk(s, 35);
    EXPECT_EQ(leftEvents, 1);
    EXPECT_EQ(s.left.CurrentColor(), Colors::Red);
}
