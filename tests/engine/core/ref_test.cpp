// Weak handles: empty once the target is really destroyed.
#include <gtest/gtest.h>

#include <unordered_set>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "hook_recorder.h"

namespace {

// Handles to objects, components and transforms are compared before and after the frame in which
// their target is destroyed. Destroy only asks for it and RunFrame carries it out, so a test has
// to run a frame before it expects an empty handle.
TEST(Ref, ReadsAsEmptyFromTheEndOfTheFrameThatDestroysItsTarget) {
    engine::World world;
    engine::GameObject* go = world.CreateObject("x");
    auto* quiet = go->AddComponent<coretest::Quiet>();
    engine::Ref<engine::GameObject> object(go);
    engine::Ref<coretest::Quiet> component(quiet);
    // The transform is never destroyed by name; its handle empties because it goes with its
    // object.
    engine::Ref<engine::Transform> transform(&go->transform());

    world.Destroy(go);
    EXPECT_TRUE(object && component && transform) << "destruction waits for the end of the frame";
    world.RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    EXPECT_FALSE(transform);
    EXPECT_EQ(object.get(), nullptr);
    EXPECT_TRUE(object == nullptr);
}

TEST(Ref, AComponentDestroyedAloneEmptiesOnlyItsHandles) {
    engine::World world;
    engine::GameObject* go = world.CreateObject("x");
    engine::Ref<coretest::Quiet> component(go->AddComponent<coretest::Quiet>());
    engine::Ref<engine::GameObject> object(go);
    world.Destroy(component.get());
    world.RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(component);
    EXPECT_TRUE(object);
}

TEST(Ref, ConvertsToBaseAndBackByRegisteredType) {
    engine::World world;
    engine::GameObject* go = world.CreateObject("x");
    auto* late = go->AddComponent<coretest::LateRecorder>();
    engine::Ref<engine::Component> base(late);
    // As looks at the target's registered type, not at the handle's: a LateRecorder is a Recorder,
    // but not a Quiet.
    EXPECT_EQ(base.As<coretest::Recorder>().get(), late);
    EXPECT_EQ(base.As<coretest::Quiet>().get(), nullptr);
    engine::Ref<coretest::Recorder> up = engine::Ref<coretest::LateRecorder>(late);
    // Handles of different declared types are equal when they point to the same component.
    EXPECT_TRUE(up == base);
    // Equal handles must also hash alike, or the set would keep both.
    std::unordered_set<engine::Ref<engine::Component>> set{base, base};
    EXPECT_EQ(set.size(), 1u);
}

}  // namespace
