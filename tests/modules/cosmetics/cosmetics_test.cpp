/*
 * Checks the behaviours that pick a random animation, sprite or texture and the one that makes
 * objects float and spin. Apart from the pooled case, an object is staged inactive, given its
 * components and settings, and then activated, which runs the creation hooks with those settings
 * in place. Outcomes are read from the animator, renderer or transform, and complaints from a
 * ScopedCapture that must exist before the step that raises them. The floating tests move time on
 * with Frames, where 60 frames make one second.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "framework/debug/debug.h"
#include "modules/cosmetics/floating_animation.h"
#include "modules/cosmetics/random_animation.h"
#include "modules/cosmetics/random_sprite.h"
#include "modules/cosmetics/random_texture.h"
#include "modules/pooling/pool_fixture.h"

using namespace Quorvix::Modules;
using Quorvix::Debug;

namespace {

// A single opaque pixel is enough, since the tests compare which texture is set and not what it
// looks like. The red value keeps the textures' contents apart.
engine::TextureRef Pixel(uint8_t red) {
    return engine::Texture::FromPixels(1, 1, {red, 0, 0, 255});
}

class CosmeticsTest : public testing::Test, public modules_testing::PoolFixture {
protected:
    // An inactive object, so that settings can be filled before the creation hooks run.
    engine::GameObject* Staged(const std::string& name) {
        auto* go = world.CreateObject(name);
        // Switched off before a component is added: on an active object the hooks could run while
        // the settings still have their defaults.
        go->SetActive(false);
        return go;
    }
};

// --- RandomAnimation ----------------------------------------------------------------------------

TEST_F(CosmeticsTest, RandomAnimationPlaysOnlyStatesOfTheAskedLayer) {
    auto* go = Staged("Dancer");
    auto* animator = go->AddComponent<engine::Animator>();
    // A layer is given as its name, its states and the state it starts in.
    animator->layers = {{"Base Layer", {"Idle", "Wave", "Jump"}, "Idle"},
                        {"Face", {"Smile", "Blink"}, "Smile"}};
    auto* random = go->AddComponent<RandomAnimation>();
    // Off, so that the states collected below come from the calls in the loop alone.
    random->playRandomAnimOnAwake = false;
    // An entry gives the layer, the state's name and its hash. Wave leaves the hash at 0 and Jump
    // fills it in, and both must play.
    random->states = {{0, "Wave", 0}, {0, "Jump", engine::Animator::StringToHash("Jump")}, {1, "Blink", 0}};
    go->SetActive(true);

    std::set<std::string> played;
    // With two equally likely states, 50 draws miss one of them with a chance of 2 / 2^50, so the
    // random pick does not make the test flicker.
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(random->PlayRandomAnimation(0));
        played.insert(animator->GetCurrentState(0).name);
    }
    // Idle is on the same layer but not in the list, and Blink is listed for layer 1; neither may
    // turn up here.
    EXPECT_EQ(played, (std::set<std::string>{"Wave", "Jump"}));
    EXPECT_TRUE(random->PlayRandomAnimation(1));
    EXPECT_EQ(animator->GetCurrentState(1).name, "Blink");
    // No entry names layer 2, so the call reports false instead of falling back to another layer.
    EXPECT_FALSE(random->PlayRandomAnimation(2));
}

TEST_F(CosmeticsTest, RandomAnimationOnAnEmptyLayerPlaysNothing) {
    auto* go = Staged("Dancer");
    auto* animator = go->AddComponent<engine::Animator>();
    animator->layers = {{"Base Layer", {"Idle", "Wave"}, "Idle"}, {"Face", {"Smile"}, "Smile"}};
    auto* random = go->AddComponent<RandomAnimation>();
    random->layerIndex = 1;
    random->states = {{0, "Wave", 0}};
    go->SetActive(true);  // plays on awake on layer 1: there is nothing
    // The only listed state belongs to layer 0. Had the pick ignored the layer, Wave would be
    // playing here.
    EXPECT_EQ(animator->GetCurrentState(0).name, "Idle");
    // The answer depends on the listed states and not on the animator, which does have a layer 1.
    EXPECT_FALSE(random->HasLayer(1));
}

TEST_F(CosmeticsTest, RandomAnimationWithoutAnAnimatorIsReportedAndPlaysNothing) {
    // The report comes while the object is activated, so the capture has to be there before
    // SetActive.
    Debug::ScopedCapture capture(Debug::Assertions::Expected);
    auto* go = Staged("Statue");
    auto* random = go->AddComponent<RandomAnimation>();
    random->states = {{0, "Wave", 0}};
    go->SetActive(true);
    EXPECT_EQ(capture.Messages(Debug::Severity::Assert).size(), 1u);
    // The missing animator is no obstacle to later calls: they return false.
    EXPECT_FALSE(random->PlayRandomAnimation(0));
}

// --- RandomSprite -------------------------------------------------------------------------------

TEST_F(CosmeticsTest, RandomSpritePicksFromItsListOrWarnsAndKeepsTheSprite) {
    auto original = Pixel(1);
    const std::vector<engine::TextureRef> choices{Pixel(2), Pixel(3)};
    struct Case {
        std::vector<engine::TextureRef> list;
        bool warns;
    };
    for (const Case& c : {Case{choices, false}, Case{{}, true}}) {
        // Made anew for each case, so a warning from one does not count in the next.
        Debug::ScopedCapture capture;
        auto* go = Staged("Sticker");
        auto* sprite = go->AddComponent<engine::SpriteRenderer>();
        sprite->sprite = original;
        go->AddComponent<RandomSprite>()->randomSpriteList = c.list;
        go->SetActive(true);
        if (c.warns) {
            // An empty list must leave the sprite that was set before activation, not clear it.
            EXPECT_EQ(sprite->sprite, original);
            EXPECT_EQ(capture.Messages(Debug::Severity::Warning),
                      std::vector<std::string>{"newSprite is empty"});
        } else {
            // The original is not among the choices, so a sprite that was left alone fails this
            // check.
            EXPECT_TRUE(sprite->sprite == choices[0] || sprite->sprite == choices[1]);
            EXPECT_TRUE(capture.Reports().empty());
        }
    }
}

// --- RandomTexture ------------------------------------------------------------------------------

struct TextureCase {
    const char* name;
    std::vector<engine::TextureRef> textures;
    // Signed, so that a case can pass an index below zero.
    int materialIndex;
    std::string property;
    std::string warning;  // empty: a texture is set
};

// CosmeticsTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RandomTextureTest : public CosmeticsTest, public testing::WithParamInterface<TextureCase> {};

TEST_P(RandomTextureTest, ChecksItsSettingsInOrderAndChangesOnlyItsOwnMaterial) {
    const TextureCase& c = GetParam();
    // Two renderers share this one material, so a texture written into it would show on the
    // neighbour too.
    auto shared = engine::Material::Create(engine::Color::White());
    auto* go = Staged("Box");
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterials({shared});
    auto* neighbour = world.CreateObject("Neighbour")->AddComponent<engine::MeshRenderer>();
    neighbour->SetSharedMaterials({shared});
    auto* random = go->AddComponent<RandomTexture>();
    // Off, so that the only attempt is the call below, made after the capture is in place.
    random->randomizeOnAwake = false;
    random->textures = c.textures;
    random->materialIndex = c.materialIndex;
    random->texturePropertyName = c.property;
    go->SetActive(true);

    Debug::ScopedCapture capture;
    const bool set = random->RandomizeTexture();
    EXPECT_EQ(set, c.warning.empty());
    if (c.warning.empty()) {
        EXPECT_TRUE(capture.Reports().empty());
        // The valid case lists a single texture, so the random pick can be compared with the first
        // entry.
        EXPECT_EQ(renderer->materials()[0]->GetTexture("_BaseMap"), c.textures[0]);
    } else {
        // Exactly one warning: the first setting that fails ends the attempt, and the later ones
        // are not reported as well.
        EXPECT_EQ(capture.Messages(Debug::Severity::Warning), std::vector<std::string>{c.warning});
        EXPECT_EQ(renderer->materials()[0]->GetTexture("_BaseMap"), nullptr);
    }
    // Holds in the valid case too: the texture went into the renderer's own material, and the
    // shared one stayed as it was.
    EXPECT_EQ(shared->GetTexture("_BaseMap"), nullptr);
    EXPECT_EQ(neighbour->sharedMaterial()->GetTexture("_BaseMap"), nullptr);
}

const engine::TextureRef kWood = Pixel(9);

// The cases follow the order of the checks: textures, index, property. One empty entry spoils the
// whole list, even beside a good texture. The box has one material, so 0 is the only index in
// range, with -1 and 1 just outside it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RandomTextureTest,
    testing::Values(
        TextureCase{"Valid", {kWood}, 0, "_BaseMap", ""},
        TextureCase{"NoTextures", {}, 0, "_BaseMap", RandomTexture::TEXTURES_WARNING},
        TextureCase{"OneEmptyEntry", {kWood, nullptr}, 0, "_BaseMap", RandomTexture::TEXTURES_WARNING},
        TextureCase{"NegativeIndex", {kWood}, -1, "_BaseMap", RandomTexture::MATERIAL_INDEX_WARNING},
        TextureCase{"IndexPastTheEnd", {kWood}, 1, "_BaseMap", RandomTexture::MATERIAL_INDEX_WARNING},
        TextureCase{"UnknownProperty",
                    {kWood},
                    0,
                    "_Detail",
                    "The material 0's shader doesn't have a texture property called _Detail, so "
                    "RandomTexture can't work propertly."}),
    [](const testing::TestParamInfo<TextureCase>& info) { return std::string(info.param.name); });

// Without a renderer there are no materials, so even index 0 is out of range and the same warning
// covers both situations.
TEST_F(CosmeticsTest, RandomTextureWithoutARendererWarnsAboutTheMaterialIndex) {
    auto* go = Staged("Bare");
    auto* random = go->AddComponent<RandomTexture>();
    random->randomizeOnAwake = false;
    random->textures = {kWood};
    go->SetActive(true);
    Debug::ScopedCapture capture;
    EXPECT_FALSE(random->RandomizeTexture());
    EXPECT_EQ(capture.Messages(Debug::Severity::Warning),
              std::vector<std::string>{RandomTexture::MATERIAL_INDEX_WARNING});
    // With no material to ask, the list of names is empty and the call still returns normally.
    EXPECT_TRUE(random->TexturePropertyNames().empty());
}

// --- FloatingAnimation --------------------------------------------------------------------------

TEST_F(CosmeticsTest, FloatingBobsAboveItsStartAndSpinsAtItsRate) {
    auto* go = Staged("Coin");
    go->transform().SetLocalPosition({0, 2, 0});
    auto* floating = go->AddComponent<FloatingAnimation>();
    floating->yOffset = 1;
    floating->duration = 1;
    floating->translationEaseType = engine::Ease::Linear;
    floating->yRotationSpeed = 90;
    go->SetActive(true);
    Frames(30);  // half way up
    EXPECT_NEAR(go->transform().localPosition().y, 2.5f, 0.05f);
    Frames(60);  // up at 1 s, half way down at 1.5 s
    EXPECT_NEAR(go->transform().localPosition().y, 2.5f, 0.05f);
    Frames(30);  // 2 s: back at the start
    EXPECT_NEAR(go->transform().localPosition().y, 2.0f, 0.05f);
    // 2 s at 90 degrees per second: a half turn.
    EXPECT_NEAR(std::abs(glm::dot(go->transform().rotation(), engine::EulerDegrees({0, 180, 0}))), 1, 1e-3);
}

// The spin turns about the world's vertical axis whatever its parents' turns and tilts.
TEST_F(CosmeticsTest, FloatingSpinsAboutTheWorldVerticalUnderAnyParent) {
    const struct {
        const char* name;
        engine::Vec3 grandparentDegrees, parentDegrees;
    } cases[] = {
        {"yawed", {0, 0, 0}, {0, 40, 0}},
        {"tilted", {0, 0, 0}, {90, 0, 0}},
        {"tilted twice", {30, 0, 0}, {0, 0, 45}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* grandparent = world.CreateObject("Shelf");
        grandparent->transform().SetLocalRotation(engine::EulerDegrees(c.grandparentDegrees));
        auto* parent = world.CreateObject("Stand", &grandparent->transform());
        parent->transform().SetLocalRotation(engine::EulerDegrees(c.parentDegrees));
        auto* go = Staged("Gem");
        // False keeps the local placement, so the object takes on the turns of both parents.
        go->transform().SetParent(&parent->transform(), false);
        go->transform().SetLocalRotation(engine::EulerDegrees({10, 20, 0}));
        const engine::Quat start = go->transform().rotation();
        auto* floating = go->AddComponent<FloatingAnimation>();
        // Turns off only the bobbing; the spin runs from yRotationSpeed on its own.
        floating->startOnAwake = false;
        floating->yRotationSpeed = 90;
        go->SetActive(true);
        Frames(60);  // 1 s at 90 degrees per second
        // Multiplying from the left turns about the world's axis. With the factors swapped, the
        // turn would be about the object's own tilted axis, and the tilted cases would not match.
        const engine::Quat expected = glm::angleAxis(glm::radians(90.0f), engine::Vec3(0, 1, 0)) * start;
        EXPECT_NEAR(std::abs(glm::dot(go->transform().rotation(), expected)), 1, 1e-4);
        // The spin may change only the object itself; a parent that was turned along with it would
        // show here.
        EXPECT_NEAR(
            std::abs(glm::dot(parent->transform().localRotation(), engine::EulerDegrees(c.parentDegrees))), 1,
            1e-6);
    }
}

// A parent that turns, or a new parent, while the object spins: the spin goes on about the world
// vertical from the object's new placement.
TEST_F(CosmeticsTest, FloatingSpinFollowsAParentThatTurnsOrChanges) {
    auto* stand = world.CreateObject("Stand");
    auto* other = world.CreateObject("OtherStand");
    other->transform().SetLocalRotation(engine::EulerDegrees({0, 0, 60}));
    auto* go = Staged("Gem");
    go->transform().SetParent(&stand->transform(), false);
    auto* floating = go->AddComponent<FloatingAnimation>();
    floating->startOnAwake = false;
    floating->yRotationSpeed = 90;
    go->SetActive(true);
    // Reads the rotation anew at each call, after the parent was changed, so only the spin since
    // then is measured: 15 frames are 0.25 s, and 0.25 x 90 = 22.5 degrees.
    const auto quarterSecondOn = [&](const char* what) {
        SCOPED_TRACE(what);
        const engine::Quat from = go->transform().rotation();
        Frames(15);
        const engine::Quat expected = glm::angleAxis(glm::radians(22.5f), engine::Vec3(0, 1, 0)) * from;
        EXPECT_NEAR(std::abs(glm::dot(go->transform().rotation(), expected)), 1, 1e-4);
    };
    quarterSecondOn("still parent");
    // This turns the object in the world at once, so a spin that went on from a remembered world
    // rotation would jump back.
    stand->transform().SetLocalRotation(engine::EulerDegrees({90, 0, 0}));
    quarterSecondOn("parent turned");
    // True keeps the world rotation, so the local one changes instead. A spin that kept adding to
    // the old local rotation would go wrong here.
    go->transform().SetParent(&other->transform(), true);
    quarterSecondOn("new parent");
}

// Each frame's spin is exactly the world rotation turned about the vertical, under a parent that
// is turned and under one that is not (which takes a shorter way to the same numbers): a twin
// under the same parent turned that way each frame keeps the same rotation, frame after frame.
TEST_F(CosmeticsTest, FloatingSpinIsTheWorldRotationTurnedEachFrame) {
    const struct {
        const char* name;
        engine::Vec3 parentDegrees;
    } cases[] = {{"parent not turned", {0, 0, 0}}, {"parent turned", {20, 40, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* parent = world.CreateObject("Stand");
        parent->transform().SetLocalRotation(engine::EulerDegrees(c.parentDegrees));
        auto* twin = world.CreateObject("Twin", &parent->transform());
        auto* go = Staged("Gem");
        go->transform().SetParent(&parent->transform(), false);
        go->transform().SetLocalRotation(engine::EulerDegrees({10, 20, 30}));
        auto* floating = go->AddComponent<FloatingAnimation>();
        floating->startOnAwake = false;
        floating->yRotationSpeed = 73;
        go->SetActive(true);
        const engine::Quat start = go->transform().localRotation();
        // Waits up to three frames for the first turn, as the spin need not show in the very first
        // frame. The twin is matched to the object only after that, so both start level.
        for (int i = 0; i < 3 && go->transform().localRotation() == start; ++i) Frames(1);
        ASSERT_NE(go->transform().localRotation(), start);
        twin->transform().SetLocalRotation(go->transform().localRotation());
        for (int frame = 0; frame < 30; ++frame) {
            Frames(1);
            // Uses the length of the frame that has just run, the same step the object was turned
            // by.
            const float degrees = floating->yRotationSpeed * world.time().deltaTime;
            const engine::Quat spin = glm::angleAxis(glm::radians(degrees), engine::Vec3(0, 1, 0));
            twin->transform().SetRotation(spin * twin->transform().rotation());
            // Compared exactly and not within a tolerance, so both ways of computing the spin must
            // give the same floats. It stops at the first difference, because the frames after it
            // would differ as well.
            ASSERT_EQ(go->transform().localRotation(), twin->transform().localRotation())
                << "frame " << frame;
        }
    }
}

TEST_F(CosmeticsTest, FloatingSpinFollowsAChangeOfRate) {
    auto* go = Staged("Gem");
    auto* floating = go->AddComponent<FloatingAnimation>();
    floating->startOnAwake = false;
    floating->yRotationSpeed = 90;
    go->SetActive(true);
    Frames(30);
    // Half a second at 90 gives 45 degrees and half a second at -90 takes them away again, which
    // works only if the rate is read while the object spins.
    floating->yRotationSpeed = -90;
    Frames(30);  // back where it started
    // The quaternion is given with w first, so this is the rotation the object had at the start.
    EXPECT_NEAR(std::abs(glm::dot(go->transform().rotation(), engine::Quat(1, 0, 0, 0))), 1, 1e-4);
}

TEST_F(CosmeticsTest, FloatingRestartsFromTheCurrentHeight) {
    auto* go = Staged("Coin");
    auto* floating = go->AddComponent<FloatingAnimation>();
    floating->translationEaseType = engine::Ease::Linear;
    go->SetActive(true);
    Frames(60);  // at the top, 1
    // The height reached, 1, becomes the new base, so another second ends at 1 + 1 = 2. From the
    // old base the top would still be 1.
    floating->RestartMovement();
    Frames(60);
    EXPECT_NEAR(go->transform().localPosition().y, 2.0f, 0.05f);
    floating->CancelMovement();
    Frames(30);
    // Cancelling leaves the object where it is; it does not drop back to its base.
    EXPECT_NEAR(go->transform().localPosition().y, 2.0f, 0.05f);
    EXPECT_FALSE(floating->IsMoving());
}

TEST_F(CosmeticsTest, APooledFloatingObjectStartsFromItsBaseAtEveryHandOut) {
    auto prefab = modules_testing::PooledTemplate(
        "Balloon", {{{"type", "FloatingAnimation"}, {"yOffset", 2}, {"translationEaseType", "linear"}}});
    Poolable* copy = poolMgr->Instantiate(prefab, {0, 5, 0});
    Frames(30);
    // Half a second of a linear rise by 2 makes 1, so the balloon is at 5 + 1 = 6, in the middle
    // of its movement.
    EXPECT_NEAR(copy->transform().position().y, 6, 0.05f);
    copy->Release(true);
    // Released half way up, the copy is back at its base at once, with no frame in between.
    EXPECT_NEAR(copy->transform().position().y, 5, 1e-4);
    // The same copy must come back, otherwise the checks below would look at a fresh object and
    // show nothing about reuse.
    ASSERT_EQ(poolMgr->Instantiate(prefab, {0, 5, 0}), copy);
    auto* floating = copy->GetComponent<FloatingAnimation>();
    EXPECT_TRUE(floating->IsMoving());
    Frames(60);
    // A full rise from the base gives 5 + 2 = 7. Had the height at release been taken as the base,
    // it would be 8.
    EXPECT_NEAR(copy->transform().position().y, 7, 0.05f);
}

}  // namespace
