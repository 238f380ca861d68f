// The pooled effects of a pickup, with the shipped pickup, splash and label templates.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/particles/particle_system.h"
#include "engine/setup/standard_subsystems.h"
#include "engine/ui/text.h"
#include "game/config/game_config_manager.h"
#include "game/particles/particles_launcher.h"
#include "game/pickups/color_bucket_pickable.h"
#include "modules/pooling/prefab_pool_manager.h"
#include "support/scratch_folder.h"

using Quorvix::Modules::Poolable;
using Quorvix::Modules::PrefabPoolManager;

namespace {

// A game instance and a gameflow manager with a score manager, the palette, a camera, a UI manager
// and (unless `withPool` is false) a pool manager.
class EffectsScene {
public:
    // Builds the scene as text, so that the manager list can vary, and loads it at once. A failed
    // load does not throw: its message stays in `error`, which a test has to check before it looks
    // up objects.
    explicit EffectsScene(bool withPool = true) {
        engine::SubsystemOptions options;
        options.dataDir = scratch_.path().string();
        engine::InstallStandardSubsystems(world, options);
        world.assets().AddRoot(std::string(BR_SOURCE_DIR) + "/assets");
        // Only the gameflow manager's list changes. The Pool object is in the scene either way, so
        // Pool() still works without a listed pool manager and can be checked for copies.
        std::string managers = withPool ? R"(["#score", "#config", "#pool"])" : R"(["#score", "#config"])";
        // A value such as "#cam" refers to the component whose "id" is "cam", so an id and its
        // references have to be renamed together.
        std::string scene = R"({"objects": [
          {"name": "GameInstance", "components": [{"type": "GameInstance"}]},
          {"name": "Gameflow", "components": [
            {"type": "MainGameflowManager", "cameraController": "#cam", "uiManager": "#ui", "startState": "#start",
             "managers": )" +
                            managers + R"(},
            {"type": "StateMachine"}],
           "children": [{"name": "Start", "components": [{"type": "StartGameStateBase", "id": "start"}]}]},
          {"name": "Score", "components": [{"type": "ScoreManager", "id": "score"}]},
          {"name": "Config", "components": [{"type": "GameConfigManager", "id": "config",
            "yellow": "data/materials/yellow.material.json", "blue": "data/materials/blue.material.json",
            "purple": "data/materials/purple.material.json", "red": "data/materials/red.material.json"}]},
          {"name": "Pool", "components": [{"type": "PrefabPoolManager", "id": "pool"}]},
          {"name": "Camera", "transform": {"position": [0, 3, -6]},
           "components": [{"type": "Camera"}, {"type": "MainCameraController", "id": "cam"}]},
          {"name": "UI", "components": [{"type": "Canvas"}, {"type": "MainUIManager", "id": "ui"}]}]})";
        error = world.LoadSceneTextNow(scene, "effects.scene.json");
        Frames(1);
    }
    // Looks at root objects only and returns null for other names; the "Start" object, being a
    // child of Gameflow, is not found.
    engine::GameObject* Root(const std::string& name) {
        for (auto* root : world.activeScene().GetRootGameObjects())
            if (root->name() == name) return root;
        return nullptr;
    }
    PrefabPoolManager* Pool() { return Root("Pool")->GetComponent<PrefabPoolManager>(); }
    void Frames(int n) {
        // A frame is 1/60 s, so the frame counts in the tests divide by 60 to give seconds.
        for (int i = 0; i < n; ++i) world.RunFrame(1 / 60.f);
    }
    test_support::ScratchFolder scratch_{"br-pickup-feedback"};  // outlives the world, which saves into it
    engine::World world;
    std::string error;
};

TEST(PickupFeedback, APickHandsOutPaintDropsInItsColourAndARisingScoreLabelThatGoBack) {
    EffectsScene s;
    ASSERT_EQ(s.error, "");
    auto prefab = s.world.assets().LoadTemplate("templates/pickup.template.json");
    auto* pickup = ColorBucketPickable::Create(s.world, nullptr, prefab, Colors::Blue)
                       ->GetComponent<ColorBucketPickable>();
    pickup->transform().SetPosition({0, 0, 4});
    pickup->Pick(s.Root("Camera"));

    // A splash in use stays a child of the pool, so it is looked up there by name. The label is
    // different: it moves under the UI while it shows.
    Poolable* splash = nullptr;
    for (engine::Transform* child : s.Pool()->transform().children())
        if (child->gameObject().name() == "PaintSplash") splash = child->GetComponent<Poolable>();
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(splash->IsReleased());
    EXPECT_NEAR(glm::distance(splash->transform().position(), engine::Vec3(0, 0, 4)), 0, 1e-4);
    for (auto* system : splash->gameObject().GetComponentsInChildren<engine::ParticleSystem>()) {
        const engine::Color blue = GameConfigManager::GetColor(Colors::Blue);
        // Compared without a tolerance: the particles must start with the very values of the
        // palette, not a tint near them.
        EXPECT_EQ(system->startColor.b, blue.b);
        EXPECT_EQ(system->startColor.r, blue.r);
    }

    engine::Transform& ui = s.Root("UI")->transform();
    ASSERT_EQ(ui.childCount(), 1u);
    // This reference stays good after the label is done, because a released copy is kept and moved
    // back under the pool, not destroyed.
    engine::GameObject& label = ui.GetChild(0)->gameObject();
    for (auto* text : label.GetComponentsInChildren<engine::Text>()) EXPECT_EQ(text->GetText(), "+10");
    const float startY = label.transform().position().y;
    s.Frames(20);
    // 20 frames are a third of a second, in which the label must have risen by more than 50 units.
    EXPECT_GT(label.transform().position().y, startY + 50);

    // Together with the 20 frames above this makes 80 frames, about 1.33 s.
    s.Frames(60);  // both are done well before 1.3 s
    EXPECT_TRUE(splash->IsReleased());
    EXPECT_TRUE(label.GetComponent<Poolable>()->IsReleased());
    // Going back includes the parent: left under the UI, the label would still count as one of its
    // children.
    EXPECT_EQ(label.transform().parent(), &s.Pool()->transform());

    // The next pickup reuses both copies.
    const size_t copies = s.Pool()->transform().childCount();
    auto* next = ColorBucketPickable::Create(s.world, nullptr, prefab, Colors::Red)
                     ->GetComponent<ColorBucketPickable>();
    next->Pick(s.Root("Camera"));
    // The count was taken with both copies back under the pool. A new splash would add a child,
    // and a new label would leave the old one there, so one fewer shows that both were reused.
    EXPECT_EQ(s.Pool()->transform().childCount(), copies - 1);  // the label moved under the UI again
    EXPECT_FALSE(splash->IsReleased());
}

TEST(PickupFeedback, WithoutAPoolManagerAPickShowsNoEffect) {
    // The pool component exists but is not in the gameflow manager's list, so the pick has to do
    // without it.
    EffectsScene s(false);
    ASSERT_EQ(s.error, "");
    auto prefab = s.world.assets().LoadTemplate("templates/pickup.template.json");
    auto* pickup = ColorBucketPickable::Create(s.world, nullptr, prefab, Colors::Yellow)
                       ->GetComponent<ColorBucketPickable>();
    pickup->Pick(s.Root("Camera"));
    EXPECT_EQ(s.Root("UI")->transform().childCount(), 0u);
    // Checked as well as the UI, because a splash would appear here and not under the UI.
    EXPECT_EQ(s.Pool()->transform().childCount(), 0u);
}

TEST(PickupFeedback, TheFinishCannonsFirePooledConfetti) {
    EffectsScene s;
    ASSERT_EQ(s.error, "");
    auto finish = s.world.Instantiate(*s.world.assets().LoadTemplate("templates/finish.template.json"));
    ASSERT_NE(finish, nullptr);
    auto* cannon = finish->transform().Find("LeftCannon")->GetComponent<ParticlesLauncher>();
    // The second shot comes while the first burst is still out, so it cannot reuse that copy and
    // the pool has to hold two.
    cannon->Hit();
    cannon->Hit();
    ASSERT_EQ(s.Pool()->transform().childCount(), 2u);
    auto* burst = s.Pool()->transform().GetChild(0)->GetComponent<Poolable>();
    EXPECT_EQ(burst->gameObject().name(), "ConfettiBurst");
    EXPECT_TRUE(burst->gameObject().GetComponentInChildren<engine::ParticleSystem>()->IsPlaying());
    // 160 frames are about 2.67 s, just over the longest fall.
    s.Frames(160);  // the confetti falls for 2.5 s at most
    EXPECT_TRUE(burst->IsReleased());
    cannon->Hit();
    // Both bursts are over by now, so a third shot takes one of them and the count stays at 2.
    EXPECT_EQ(s.Pool()->transform().childCount(), 2u);
}

}  // namespace
