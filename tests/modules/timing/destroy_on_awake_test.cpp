/*
 * Shows that a DestroyOnAwake component removes itself once its object is active, while the object
 * and its other components stay. One test adds the components in code, the other loads them from
 * scene text, which finds them by their registered type names. Both run a frame before looking, to
 * let the removal complete.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "modules/timing/destroy_on_awake.h"

using Quorvix::Modules::DestroyOnAwake;

namespace {

// A placeholder built on DestroyOnAwake, as the service placeholders are.
class PlaceholderForTest : public DestroyOnAwake {
    ENGINE_OBJECT(PlaceholderForTest, DestroyOnAwake)
};

class Marker : public engine::Component {
    ENGINE_OBJECT(Marker, engine::Component)
};

}  // namespace

ENGINE_DEFINE_TYPE(PlaceholderForTest, "TestPlaceholder") {}
ENGINE_DEFINE_TYPE(Marker, "TestDestroyOnAwakeMarker") {}

namespace {

TEST(DestroyOnAwakeTest, OnlyTheComponentGoesAndSubclassesInheritIt) {
    engine::World world;
    auto* go = world.CreateObject("Holder");
    go->AddComponent<Marker>();
    // A Ref turns false when its component is destroyed, which a raw pointer could not show.
    engine::Ref<DestroyOnAwake> plain(go->AddComponent<DestroyOnAwake>());
    engine::Ref<DestroyOnAwake> derived(go->AddComponent<PlaceholderForTest>());
    world.RunFrame(1 / 60.f);
    EXPECT_FALSE(plain);
    EXPECT_FALSE(derived);
    engine::Ref<engine::GameObject> holder(go);
    ASSERT_TRUE(holder);
    EXPECT_NE(go->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(go->GetComponent<DestroyOnAwake>(), nullptr);
}

TEST(DestroyOnAwakeTest, WaitsForTheObjectToBecomeActiveAndWorksFromSceneData) {
    engine::World world;
    const char* scene = R"({"objects": [
        {"name": "Off", "active": false, "components": [{"type": "DestroyOnAwake"}]},
        {"name": "On", "components": [{"type": "TestPlaceholder"}]}]})";
    // The call returns an error text, so an empty string means that the scene was loaded.
    ASSERT_EQ(world.LoadSceneTextNow(scene, "placeholders.scene.json"), "");
    world.RunFrame(1 / 60.f);
    engine::GameObject* off = nullptr;
    engine::GameObject* on = nullptr;
    // The scene has two roots, so whatever is not named "Off" is taken as the other one. The null
    // checks below catch a missing root.
    for (auto* root : world.activeScene().GetRootGameObjects()) (root->name() == "Off" ? off : on) = root;
    ASSERT_NE(off, nullptr);
    ASSERT_NE(on, nullptr);
    // The object holds the subclass, and the lookup is by base type, so this also covers derived
    // components.
    EXPECT_EQ(on->GetComponent<DestroyOnAwake>(), nullptr);
    // Never active, so never created: it is still there until the object is switched on.
    EXPECT_NE(off->GetComponent<DestroyOnAwake>(), nullptr);
    off->SetActive(true);
    world.RunFrame(1 / 60.f);
    EXPECT_EQ(off->GetComponent<DestroyOnAwake>(), nullptr);
}

}  // namespace
