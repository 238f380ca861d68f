// Which hooks a component type is known to override: the frame's passes and contact delivery
// skip the components whose types do not, so a wrong answer silently drops a hook.
#include <gtest/gtest.h>

#include "engine/core/component_hooks.h"
#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "hook_recorder.h"

namespace hooktest {

class Silent : public engine::Component {
    ENGINE_OBJECT(Silent, engine::Component)
};

// Overrides kept out of the public interface, as components often do.
class ProtectedUpdate : public engine::Component {
    ENGINE_OBJECT(ProtectedUpdate, engine::Component)
protected:
    void OnUpdate() override {}
    void OnTriggerExit(engine::Collider&) override {}
};

class PrivateLate : public engine::Component {
    ENGINE_OBJECT(PrivateLate, engine::Component)
private:
    void OnLateUpdate() override {}
    void OnCollisionStay(const engine::Collision&) override {}
};

// Inherits its base's private override without naming it.
class BelowPrivateLate : public PrivateLate {
    ENGINE_OBJECT(BelowPrivateLate, PrivateLate)
};

class Counter : public engine::Component {
    ENGINE_OBJECT(Counter, engine::Component)
    int updates = 0;
};

// Overrides a hook but has no type description of its own: it reads as a Counter.
class UndescribedCounter : public Counter {
public:
    void OnUpdate() override { ++updates; }
};

ENGINE_DEFINE_TYPE(Silent, "HookTestSilent") {}
ENGINE_DEFINE_TYPE(ProtectedUpdate, "HookTestProtectedUpdate") {}
ENGINE_DEFINE_TYPE(PrivateLate, "HookTestPrivateLate") {}
ENGINE_DEFINE_TYPE(BelowPrivateLate, "HookTestBelowPrivateLate") {}
ENGINE_DEFINE_TYPE(Counter, "HookTestCounter") {}

}  // namespace hooktest

namespace {

using namespace engine;

struct Row {
    const char* name;
    const char* type;
    uint32_t hooks;
};

class HookOverrides : public ::testing::TestWithParam<Row> {};

TEST_P(HookOverrides, TheRegistryKnowsWhichHooksATypeOverrides) {
    const TypeInfo* type = TypeRegistry::Instance().Find(GetParam().type);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->OverriddenHooks(), GetParam().hooks);
}

INSTANTIATE_TEST_SUITE_P(
    Types, HookOverrides,
    ::testing::Values(Row{"Base", "Component", 0u}, Row{"None", "HookTestSilent", 0u},
                      Row{"Protected", "HookTestProtectedUpdate", kHookUpdate | kHookTriggerExit},
                      Row{"Private", "HookTestPrivateLate", kHookLateUpdate | kHookCollisionStay},
                      Row{"InheritedPrivate", "HookTestBelowPrivateLate",
                          kHookLateUpdate | kHookCollisionStay},
                      // Two levels below the class that overrides the three every-frame hooks.
                      Row{"Inherited", "CoreLateRecorder", kHookUpdate | kHookLateUpdate | kHookFixedUpdate}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HookDispatch, AClassWithoutItsOwnDescriptionStillHasItsHooksCalled) {
    World world;
    GameObject* go = world.CreateObject("Undescribed");
    auto* counter = go->AddComponent<hooktest::UndescribedCounter>();
    EXPECT_TRUE(counter->Overrides(kHookUpdate));
    EXPECT_TRUE(counter->Overrides(kHookTriggerStay));
    for (int i = 0; i < 3; ++i) world.RunFrame(1.0f / 60.0f);
    // The first frame runs OnFirstFrame before the pass; the pass runs in every frame.
    EXPECT_EQ(counter->updates, 3);
}

TEST(HookDispatch, PassesKeepCreationOrderAcrossComponentsThatSkipThem) {
    World world;
    coretest::ClearCalls();
    for (const char* tag : {"a", "b", "c"}) {
        GameObject* go = world.CreateObject(tag);
        go->AddComponent<hooktest::Silent>();
        go->AddComponent<coretest::Recorder>()->tag = tag;
    }
    world.RunFrame(1.0f / 60.0f);
    coretest::ClearCalls();
    world.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(coretest::Calls(),
              (std::vector<std::string>{"a.fixed", "b.fixed", "c.fixed", "a.update", "b.update", "c.update",
                                        "a.late", "b.late", "c.late"}));
}

}  // namespace

namespace {

// Contact passes ask the object, not its components, whether anyone overrides a hook; the object's
// answer must follow components being added and destroyed.
TEST(HookDispatch, AnObjectKnowsTheHooksOfTheComponentsItHoldsNow) {
    World world;
    GameObject* go = world.CreateObject("Holder");
    go->AddComponent<hooktest::Silent>();
    EXPECT_FALSE(go->AnyComponentOverrides(kHookTriggerExit));
    auto* exits = go->AddComponent<hooktest::ProtectedUpdate>();
    go->AddComponent<hooktest::PrivateLate>();
    EXPECT_TRUE(go->AnyComponentOverrides(kHookTriggerExit));
    EXPECT_TRUE(go->AnyComponentOverrides(kHookCollisionStay));
    world.Destroy(exits);
    world.RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(go->AnyComponentOverrides(kHookTriggerExit));
    EXPECT_FALSE(go->AnyComponentOverrides(kHookUpdate));
    EXPECT_TRUE(go->AnyComponentOverrides(kHookCollisionStay));
}

}  // namespace
