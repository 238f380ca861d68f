/*
 * Drives construction plots through the physics world and checks what frees them from their place
 * and where they end up. The parameterized test lets a runner run into a plot and varies the name
 * and layer it carries. Other tests call OnHit and Create directly on a RunnerScene, and the last
 * one builds its own world to let a knocked plot settle. Where a run is simulated, the plot is
 * placed first, frames are run next, and the weights, body and position are read at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shape_colliders.h"
#include "engine/setup/standard_subsystems.h"
#include "game/bar/bar_manager.h"
#include "game/bar/color_bucket.h"
#include "game/character/runner_character.h"
#include "game/flow/runner_scene_fixture.h"
#include "game/plots/construction_plot.h"
#include "support/scratch_folder.h"

using runner_testing::RunnerScene;

namespace {

// Throws when Create gives null, so callers can take a reference without a check of their own. The
// plot lives in the world of `s`, so the reference must not be used after that scene is gone.
ConstructionPlot& PlacePlot(RunnerScene& s, engine::Vec3 position) {
    auto tmpl = s.world.assets().LoadTemplate("templates/plot.template.json");
    engine::GameObject* plot = ConstructionPlot::Create(s.world, tmpl);
    if (!plot) throw std::runtime_error("no plot");
    plot->transform().SetPosition(position);
    return *plot->GetComponent<ConstructionPlot>();
}

}  // namespace

struct PlotCase {
    const char* name;
    // Given to the runner's sphere object before the run, so a case can change the name and leave
    // the collider itself as it is.
    const char* sphereName;
    int runnerLayer;
    bool knocked;
};

class PlotHit : public testing::TestWithParam<PlotCase> {};

TEST_P(PlotHit, OnlyTheSphereOfARunnerOnThePlayerLayerKnocksThePlotOverOnce) {
    const auto& c = GetParam();
    RunnerScene s;
    s.Find("Runner/Sphere").SetName(c.sphereName);
    s.Find("Runner").SetLayer(c.runnerLayer);
    ConstructionPlot& plot = PlacePlot(s, {0, 0.5f, 4});
    // A handle of the test's own, taken before the run, so the body can be checked afterwards
    // without going through the plot's field.
    engine::Ref<engine::RigidBody> body(plot.rb.get());
    ASSERT_TRUE(body);
    // The blue weight lands in the left bucket and the yellow in the right. A hit takes 5 from
    // each: 3 stops at 0 instead of going to -2, and 8 becomes 3.
    BarManager::Instance()->AddWeight(3, Colors::Blue);
    BarManager::Instance()->AddWeight(8, Colors::Yellow);
    const engine::Vec3 leftScale = s.left->transform().localScale();
    int slowDowns = 0;
    s.runner->OnConstructionPlotHit.Add([&] { ++slowDowns; });

    s.Tap();
    s.Frames(120);  // the runner passes through the plot's place and beyond

    // The trace and the event are counted separately. A second contact while the runner passes
    // through would make either count 2 and fail the case.
    EXPECT_EQ(s.TraceOf("plot_hit").size(), c.knocked ? 1u : 0u);
    EXPECT_EQ(slowDowns, c.knocked ? 1 : 0);
    // Until it is hit, the plot is a kinematic body with its box collider on; a hit flips both.
    EXPECT_EQ(body->isKinematic(), !c.knocked);
    EXPECT_EQ(plot.boxCollider->IsEnabled(), !c.knocked);
    if (c.knocked) {
        EXPECT_EQ(s.left->CurrentWeight(), 0) << "5 off a bucket of 3 leaves 0";
        EXPECT_EQ(s.right->CurrentWeight(), 3);
        EXPECT_EQ(s.left->transform().localScale(), leftScale) << "the scale stays after a removal";
        EXPECT_EQ(plot.runnerCharacter.get(), s.runner);
        // It flew forward and came to rest on the ground instead of falling through.
        const engine::Vec3 rest = plot.transform().position();
        // The plot was placed at z = 4, so this asks for more than half a unit of forward flight.
        EXPECT_GT(rest.z, 4.5f);
        EXPECT_GT(rest.y, 0.2f);
        EXPECT_LT(rest.y, 1.5f);
    } else {
        EXPECT_EQ(s.left->CurrentWeight(), 3);
        // Compared exactly, because a body that stays kinematic is not moved by gravity or
        // contacts.
        EXPECT_EQ(plot.transform().position(), engine::Vec3(0, 0.5f, 4));
    }
}

// Each of the two cases without a knock differs from the first in one setting, so the name and the
// layer are each shown to be needed.
INSTANTIATE_TEST_SUITE_P(Cases, PlotHit,
                         testing::Values(PlotCase{"sphereOnPlayerLayer", "Sphere", 6, true},
                                         PlotCase{"otherCollider", "Ball", 6, false},
                                         PlotCase{"otherLayer", "Sphere", 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConstructionPlot, OnHitFreesTheBodyPushesItAlongTheDirectionAndSwitchesTheTriggerOff) {
    RunnerScene s;
    ConstructionPlot& plot = PlacePlot(s, {5, 2, 20});
    s.Frames(1);
    plot.OnHit({0, 0, 2});
    EXPECT_FALSE(plot.rb->isKinematic());
    EXPECT_FALSE(plot.boxCollider->IsEnabled());
    // Read before another frame runs, so gravity and contacts have not changed it. The direction
    // is used at its full length: 1.5 x 2 / 1 = 3, while a normalized one would give 1.5.
    EXPECT_NEAR(plot.rb->velocity().z, 3.0f, 1e-4f) << "an impulse of 1.5 x direction on a body of mass 1";
}

TEST(ConstructionPlot, CreateWithoutATemplateGivesNothing) {
    RunnerScene s;
    EXPECT_EQ(ConstructionPlot::Create(s.world, nullptr), nullptr);
}

// A knocked-away plot of the shipped template that comes to rest on the level's thin ground falls
// asleep, so that it costs no physics for the rest of the level (resting, its speed still flickers
// up to about 0.16 units per second now and then).
TEST(ConstructionPlot, TheShippedPlotKnockedAwayFallsAsleepOnTheGround) {
    test_support::ScratchFolder scratch{"br-construction-plot"};  // outlives the world, which saves into it
    engine::World world;
    engine::SubsystemOptions options;
    options.dataDir = scratch.path().string();
    engine::InstallStandardSubsystems(world, options);
    world.assets().AddRoot(std::string(BR_SOURCE_DIR) + "/assets");
    auto* ground = world.CreateObject("Ground");  // as the game scene's
    ground->transform().SetPosition({0, -0.1f, 0});
    // The box is 0.1 thick around y = -0.1, so its top is at -0.05: the height where the plot is
    // placed and where it must come to rest.
    ground->AddComponent<engine::BoxCollider>()->SetSize({400, 0.1f, 700});
    engine::GameObject* plot = ConstructionPlot::Create(
        world, world.assets().LoadTemplate("templates/construction_plot.template.json"));
    ASSERT_TRUE(plot);
    plot->transform().SetPosition({0, -0.05f, 0});
    world.RunFrame(1.0f / 60);
    // Knocked as a runner knocks it: its trigger goes and it flies off.
    auto& component = *plot->GetComponent<ConstructionPlot>();
    component.boxCollider->SetEnabled(false);
    auto* body = plot->GetComponent<engine::RigidBody>();
    // The body is freed before the push, since an impulse does not move a kinematic body.
    body->SetKinematic(false);
    body->AddImpulse(engine::Vec3(0.2f, 0.3f, 1) * 1.5f);
    // Ends as soon as the body sleeps, and gives up after 720 frames, which is 12 s.
    for (int frame = 0; frame < 60 * 12 && !body->IsSleeping(); ++frame) world.RunFrame(1.0f / 60);
    EXPECT_TRUE(body->IsSleeping());
    // Rules out a body that fell asleep where it stood without being knocked away.
    EXPECT_GT(plot->transform().position().z, 0.5f);
    EXPECT_NEAR(plot->transform().position().y, -0.05f, 0.1f);
}
