// The module sample scenes under assets/samples/, run as they ship: pooling with lifetimes and a
// dead zone, a destructible crate, cosmetic behaviours and a UI marker over a moving object.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/data/loader.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/setup/standard_subsystems.h"
#include "engine/ui/rect_transform.h"
#include "framework/debug/debug.h"
#include "modules/cosmetics/random_texture.h"
#include "modules/physics/destructible.h"
#include "modules/pooling/poolable.h"
#include "modules/pooling/prefab_pool_manager.h"
#include "support/scratch_folder.h"

using namespace Quorvix::Modules;

namespace {

// A world with the standard subsystems and one scene loaded into it. As loading reports through
// `error` instead of throwing, tests check that first, then look objects up by name and let time
// pass with Seconds.
class ModuleSample {
public:
    // `name` of a sample under assets/samples/, or a scene file's path from the source folder.
    explicit ModuleSample(const std::string& name) {
        engine::SubsystemOptions options;
        options.dataDir = scratch_.path().string();
        engine::InstallStandardSubsystems(world, options);
        world.assets().AddRoot(std::string(BR_SOURCE_DIR) + "/assets");
        const std::string source(BR_SOURCE_DIR);
        // The ending decides how the name is read: "pooling" becomes
        // assets/samples/pooling.scene.json, while a name that already ends in .json is taken from
        // the source folder as it stands.
        error = world.LoadSceneFileNow(name.ends_with(".json")
                                           ? source + "/" + name
                                           : source + "/assets/samples/" + name + ".scene.json");
    }
    // Tries each root in turn, first by its own name and then as a path below it, so a path to a
    // child leaves out the root's name. The first match wins, and null means there is none.
    engine::GameObject* Find(const std::string& path) {
        for (engine::GameObject* root : world.activeScene().GetRootGameObjects()) {
            if (root->name() == path) return root;
            if (engine::Transform* t = root->transform().Find(path)) return &t->gameObject();
        }
        return nullptr;
    }
    void Seconds(double s) {
        // Adding 0.5 rounds to the nearest frame, so a product that lands just under a whole
        // number does not lose one: 0.4 s is 24 frames and 1.6 s is 96.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) world.RunFrame(1 / 60.f);
    }
    test_support::ScratchFolder scratch_{"br-module-samples"};  // outlives the world, which saves into it
    engine::World world;
    std::string error;
};

TEST(ModuleSamples, PoolingReusesCopiesThatExpireOrFallIntoTheDeadzone) {
    ModuleSample sample("pooling");
    ASSERT_EQ(sample.error, "");
    auto* pool = sample.Find("Pool")->GetComponent<PrefabPoolManager>();
    sample.Seconds(12);  // about 48 rolling balls and 24 short-lived ones were asked for
    const size_t copies = pool->transform().childCount();
    // At most about 12 rolling and 3 short-lived balls are out at once.
    EXPECT_GT(copies, 4u);
    // About 72 balls are asked for in the 12 s; without reuse the pool would have nearly that many
    // children.
    EXPECT_LT(copies, 24u) << "copies are made instead of reused";
    for (engine::Transform* child : pool->transform().children()) {
        auto* copy = child->GetComponent<Poolable>();
        ASSERT_NE(copy, nullptr);
        // Released copies stay under the pool and are switched off, so their position no longer
        // matters. Only those still out are checked against the dead zone.
        if (copy->IsReleased()) {
            EXPECT_FALSE(child->gameObject().activeSelf());
        } else {
            EXPECT_GT(child->position().y, -5.5f) << "a ball fell through the dead zone";
        }
    }
}

TEST(ModuleSamples, TheCrateBreaksUnderTheBallAndIsRestoredByEveryReset) {
    ModuleSample sample("destructible");
    ASSERT_EQ(sample.error, "");
    auto* crate = sample.Find("Crate")->GetComponent<Destructible>();
    EXPECT_FALSE(crate->IsBroken());
    // Times add up over the test: 1.5 s is before the first reset, 3.1 s just after it, and 4.6 s
    // long enough after it for the second fall.
    sample.Seconds(1.5);
    EXPECT_TRUE(crate->IsBroken());
    // Either sign will do: a system can have stopped while its particles are still alive, or be
    // playing with none alive at this moment.
    EXPECT_TRUE(sample.Find("Boom")->GetComponent<engine::ParticleSystem>()->particleCount() > 0 ||
                sample.Find("Boom")->GetComponent<engine::ParticleSystem>()->IsPlaying());
    sample.Seconds(1.6);  // the reset at 3 s
    EXPECT_FALSE(crate->IsBroken());
    for (const auto& piece : crate->Pieces())
        EXPECT_NEAR(glm::distance(piece.body->transform().localPosition(), piece.localPosition), 0, 1e-4);
    sample.Seconds(1.5);  // the ball falls again
    EXPECT_TRUE(crate->IsBroken());
}

TEST(ModuleSamples, CosmeticObjectsFloatSpinAndTakeRandomLooks) {
    ModuleSample sample("cosmetics");
    ASSERT_EQ(sample.error, "");
    engine::GameObject* coin = sample.Find("Coin0");
    const float startY = coin->transform().position().y;
    sample.Seconds(0.4);
    EXPECT_GT(coin->transform().position().y, startY + 0.1f);
    // Holds addresses, so that a crate left without a texture shows up as a null entry. How many
    // different ones there are is not checked, since random picks may coincide.
    std::set<const void*> textures;
    for (int i = 0; i < 4; ++i) {
        auto* crate = sample.Find("Crate" + std::to_string(i))->GetComponent<engine::Renderer>();
        textures.insert(crate->materials()[0]->GetTexture("_BaseMap").get());
        EXPECT_NE(sample.Find("Sticker" + std::to_string(i))->GetComponent<engine::SpriteRenderer>()->sprite,
                  nullptr);
    }
    EXPECT_EQ(textures.count(nullptr), 0u);
    const engine::AnimatorStateInfo pose =
        sample.Find("Dancer")->GetComponent<engine::Animator>()->GetCurrentState(0);
    // The pick is random, so the test asks only that the state is one of the three.
    EXPECT_EQ((std::set<std::string>{"Wave", "Jump", "Spin"}).count(pose.name), 1u) << pose.name;
}

TEST(ModuleSamples, TheMarkerStaysOverTheMovingBall) {
    ModuleSample sample("ui_marker");
    ASSERT_EQ(sample.error, "");
    auto* camera = engine::Camera::Main(sample.world);
    engine::GameObject* ball = sample.Find("Ball");
    engine::GameObject* marker = sample.Find("Marker");
    ASSERT_TRUE(camera && ball && marker);
    engine::Vec3 first{0};
    for (int step = 0; step < 4; ++step) {
        sample.Seconds(0.5);
        // The marker belongs 0.7 above the ball's centre. That point is projected again at each
        // step and compared with the marker's own position, one unit of tolerance on each axis.
        const engine::Vec3 screen =
            camera->WorldToScreenPoint(ball->transform().position() + engine::Vec3(0, 0.7f, 0));
        const engine::Vec3 at = marker->transform().position();
        EXPECT_NEAR(at.x, screen.x, 1) << "step " << step;
        EXPECT_NEAR(at.y, screen.y, 1) << "step " << step;
        // Kept from the first step and not from before the run, so the distance measured at the
        // end is between two positions that were checked against the ball.
        if (step == 0) first = at;
    }
    // Without this, a ball that never moved would let a marker that never moves pass as well.
    EXPECT_GT(glm::distance(first, marker->transform().position()), 20)
        << "the ball should move across the screen";
}

// Scene data with the pieces the modules tolerate missing: a spawner without a pool manager, a
// sprite list that is empty, a destructible without contact events, an effect without particle
// systems, a texture picker without textures and an animation picker without an animator. Each is
// reported once and skipped; the scene keeps running.
TEST(ModuleSamples, MissingPiecesInSceneDataAreReportedAndSkipped) {
    // Set up before the scene is loaded, so that reports made during the load are collected too.
    // Assertions are part of what this scene is expected to raise.
    Quorvix::Debug::ScopedCapture capture(Quorvix::Debug::Assertions::Expected);
    ModuleSample sample("tests/fixtures/modules/missing_pieces.scene.json");
    ASSERT_EQ(sample.error, "");
    auto* sprite = sample.Find("Sticker")->GetComponent<engine::SpriteRenderer>();
    const engine::TextureRef original = sprite->sprite;
    // With a null sprite here, the comparison at the end would also hold for a sticker that had no
    // sprite at all.
    ASSERT_NE(original, nullptr);
    sample.Seconds(1.2);  // the spawner is asked three times

    using Severity = Quorvix::Debug::Severity;
    const auto errors = capture.Messages(Severity::Error);
    // The spawner reports at each attempt, so its message is counted three times; the warnings and
    // assertions below have to come exactly once.
    EXPECT_EQ(std::count(errors.begin(), errors.end(),
                         "There is no PrefabPoolManager in the scene: Spawner cannot spawn."),
              3);
    const auto warnings = capture.Messages(Severity::Warning);
    for (const std::string& expected :
         {std::string("newSprite is empty"),
          std::string("BreakPhysicsEvent is missing in Crate, the object won't break."),
          std::string(RandomTexture::TEXTURES_WARNING)})
        EXPECT_EQ(std::count(warnings.begin(), warnings.end(), expected), 1) << expected;
    const auto asserts = capture.Messages(Severity::Assert);
    for (const std::string expected :
         {"Couldn't find any ParticleSystem.", "RandomAnimation needs an Animator."})
        EXPECT_EQ(std::count(asserts.begin(), asserts.end(), expected), 1) << expected;

    EXPECT_EQ(sprite->sprite, original) << "the sprite of the scene data stays";
    EXPECT_FALSE(sample.Find("Crate")->GetComponent<Destructible>()->IsBroken());
    EXPECT_NE(sample.Find("Smoke"), nullptr) << "an effect without systems never goes away by itself";
    // A spawned copy would carry a Poolable, so none on the roots means that the spawner put
    // nothing there.
    for (engine::GameObject* root : sample.world.activeScene().GetRootGameObjects())
        EXPECT_EQ(root->GetComponent<Poolable>(), nullptr) << root->name() << " was spawned";
}

// The edit-time check names the same missing pieces, one line each.
TEST(ModuleSamples, TheCheckOfSceneDataNamesEveryMissingPiece) {
    // This sample only supplies the world for the check. The file with the missing pieces is
    // handed over by path and is not loaded as a scene here.
    ModuleSample sample("pooling");
    const std::vector<std::string> problems = engine::ValidateFile(
        sample.world, std::string(BR_SOURCE_DIR) + "/tests/fixtures/modules/missing_pieces.scene.json");
    for (const std::string expected :
         {"Sticker (RandomSprite): randomSpriteList is empty",
          "Crate (Destructible): breakPhysicsEvent is missing",
          "Smoke (ParticleSystemAutoDestroy): no ParticleSystem", "Painted (RandomTexture): textures array",
          "Dancer (RandomAnimation): no animator"}) {
        const auto found = std::count_if(problems.begin(), problems.end(), [&](const std::string& line) {
            // The expected text is matched as a part of the line, so the rest of a message may
            // change. The object, the component and the problem may not.
            return line.find(expected) != std::string::npos;
        });
        // Exactly one, so a problem that is named twice fails just as one that is left out.
        EXPECT_EQ(found, 1) << expected;
    }
    const std::vector<std::string> fine =
        engine::ValidateFile(sample.world, std::string(BR_SOURCE_DIR) + "/assets/samples/pooling.scene.json");
    // The message is built only when the check fails, so front() is not reached on an empty list.
    EXPECT_TRUE(fine.empty()) << fine.front();
}

}  // namespace
