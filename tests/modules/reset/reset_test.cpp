/*
 * Exercises resets through a real world: components are created on objects, the manager's ResetAll
 * is called, and the tests look at counters, listener output and transforms. ResetTest builds a
 * scene with a running gameflow for each test, while the tests at the end work without that
 * fixture. An element registers itself when its component is created on an active object, so the
 * order of SetActive and AddComponent decides whether a reset reaches it. Listeners added to
 * onReset are the usual way to see the order and the moment of a reset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shape_colliders.h"
#include "framework/debug/debug.h"
#include "modules/reset/resetable_manager.h"
#include "modules/reset/transform_resetable.h"
#include "modules/support/scene_fixture.h"

using namespace Quorvix::Modules;

namespace {

// Counts its resets and records the position it was at when its reset event ran.
class CountingResetable : public Resetable {
    ENGINE_OBJECT(CountingResetable, Resetable)
    int resets = 0;
    // The base call raises onReset and then onResetEvent, so without it the listeners in these
    // tests would hear nothing. The counter goes up first, so a listener already sees the new
    // count.
    void OnReset() override {
        ++resets;
        Resetable::OnReset();
    }
};

}  // namespace

ENGINE_DEFINE_TYPE(CountingResetable, "TestCountingResetable") {}

namespace {

// The manager has to be added before StartGameflow, because the gameflow manager receives the list
// of managers as it stands at that call.
class ResetTest : public ::testing::Test, public modules_testing::SceneFixture {
protected:
    void SetUp() override {
        manager = AddManager<ResetableManager>();
        StartGameflow();
    }
    ResetableManager* manager = nullptr;
};

TEST_F(ResetTest, ResetablesRegisterOnCreationAndLeaveWhenDestroyed) {
    auto* go = world.CreateObject("R");
    auto* r = go->AddComponent<CountingResetable>();
    EXPECT_EQ(manager->RegisteredElements().count(engine::Ref<Resetable>(r)), 1u);
    manager->RegisterElement(r);  // a second registration changes nothing
    EXPECT_EQ(manager->RegisteredElements().size(), 1u);
    world.Destroy(go);
    // The set is looked at only after a frame has run, which gives the destruction time to
    // complete.
    Frames(1);
    EXPECT_TRUE(manager->RegisteredElements().empty());
}

TEST_F(ResetTest, ResetAllGoesInRegistrationOrder) {
    std::vector<std::string> order;
    std::vector<Resetable*> elements;
    // The lambda takes name by value, since the loop variable is gone when ResetAll runs later.
    // The pointer stays valid because it refers to a string literal.
    for (const char* name : {"first", "second", "third", "fourth", "fifth"}) {
        auto* r = world.CreateObject(name)->AddComponent<Resetable>();
        r->onReset.Add([&order, name](Resetable&) { order.push_back(name); });
        elements.push_back(r);
    }
    // Leaving and coming back moves an element to the end. Taking out "second" leaves first,
    // third, fourth, fifth, and registering it again appends it. A container sorted by address or
    // by name would fail here.
    manager->UnregisterElement(elements[1]);
    manager->RegisterElement(elements[1]);  // registered again: now the last
    manager->ResetAll();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "third", "fourth", "fifth", "second"}));
}

TEST_F(ResetTest, ResetAllResetsEveryElementEachTime) {
    auto* a = world.CreateObject("A")->AddComponent<CountingResetable>();
    auto* b = world.CreateObject("B")->AddComponent<CountingResetable>();
    int heard = 0;
    // The listener sits on a alone, so two resets give heard == 2 although four element resets
    // take place. It also checks that the argument is the element itself.
    a->onReset.Add([&](Resetable& r) {
        EXPECT_EQ(&r, a);
        ++heard;
    });
    manager->ResetAll();
    manager->ResetAll();
    EXPECT_EQ(a->resets, 2);
    EXPECT_EQ(b->resets, 2);
    EXPECT_EQ(heard, 2);
}

TEST_F(ResetTest, ADeactivatedResetableIsStillReset) {
    auto* go = world.CreateObject("R");
    auto* r = go->AddComponent<CountingResetable>();
    // Registration happened when the component was created on the active object. Switching the
    // object off afterwards does not take the element out of the manager.
    go->SetActive(false);
    manager->ResetAll();
    EXPECT_EQ(r->resets, 1);
}

TEST_F(ResetTest, AResetableNeverActiveIsNotRegistered) {
    auto* go = world.CreateObject("R");
    // The object is switched off before the component is added, so the component's creation never
    // runs and it never registers. With these two lines swapped, the reset would reach it, as in
    // the test above.
    go->SetActive(false);
    auto* r = go->AddComponent<CountingResetable>();
    manager->ResetAll();
    EXPECT_EQ(r->resets, 0);
}

TEST_F(ResetTest, ATransformResetableReturnsToItsCreationPlacementBeforeItsListenersRun) {
    auto* parent = world.CreateObject("Parent");
    parent->transform().SetPosition({10, 0, 0});
    auto* go = world.CreateObject("Moved");
    go->transform().SetPosition({1, 2, 3});
    go->transform().SetRotation(engine::EulerDegrees(0, 90, 0));
    go->transform().SetLocalScale({2, 2, 2});
    // The component is added after the object has been placed, because the placement it finds at
    // creation is the one it goes back to.
    auto* r = go->AddComponent<TransformResetable>();
    engine::Vec3 seen{};
    r->onReset.Add([&](Resetable& self) { seen = self.transform().position(); });

    go->transform().SetPosition({5, 5, 5});
    go->transform().SetRotation(engine::EulerDegrees(30, 0, 0));
    // The true argument keeps the world placement while the parent changes. The parent stands at x
    // = 10, so a reset that wrote (1, 2, 3) as a local position would end at (11, 2, 3). The check
    // below therefore shows that world values are restored.
    go->transform().SetParent(&parent->transform(), true);
    manager->ResetAll();

    const engine::Vec3 start{1, 2, 3};
    EXPECT_LT(glm::distance(go->transform().position(), start), 1e-5f);
    EXPECT_LT(glm::distance(seen, start), 1e-5f);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(go->transform().rotation(), engine::EulerDegrees(0, 90, 0))), 1.0f, 1e-5f);
    // A reset restores position and rotation but leaves the new parent in place.
    EXPECT_EQ(go->transform().parent(), &parent->transform());
    EXPECT_EQ(go->transform().localScale(), engine::Vec3(2, 2, 2));
    EXPECT_EQ(r->InitialPosition(), start);
}

// The physics world keeps its own copy of a body's pose: after a reset the body must go on from the
// restored placement, not be put back where it had fallen to on the next step.
TEST_F(ResetTest, AFallingSpinningRigidBodyGoesOnFromItsRestoredPlacement) {
    world.AddSubsystem<engine::PhysicsWorld>();
    auto* go = world.CreateObject("Falling");
    const engine::Vec3 start{0, 10, 0};
    const engine::Quat upright = engine::EulerDegrees(0, 20, 0);
    go->transform().SetPosition(start);
    go->transform().SetRotation(upright);
    go->AddComponent<engine::SphereCollider>();
    auto* body = go->AddComponent<engine::RigidBody>();
    auto* r = go->AddComponent<TransformResetable>();
    body->SetVelocity({3, 0, 0});
    body->SetAngularVelocity({0, 0, 4});
    Frames(60);
    // These two checks guard the rest of the test: if the body had not moved and turned during the
    // second of simulation, the restored values would prove nothing. The sideways speed alone
    // covers about 3 units, and the fall adds to it.
    ASSERT_GT(glm::distance(go->transform().position(), start), 3.0f) << "the body did not move";
    ASSERT_LT(std::abs(glm::dot(go->transform().rotation(), upright)), 0.99f) << "the body did not turn";

    manager->ResetAll();
    EXPECT_LT(glm::distance(go->transform().position(), start), 1e-4f);
    EXPECT_NEAR(std::abs(glm::dot(go->transform().rotation(), upright)), 1.0f, 1e-5f);
    // Ten units a second for 1/60 s is about 0.17 units, well under the 0.5 limit below. A body
    // put back at its fallen pose would be more than 3 units away.
    Frames(1);
    // One step at the kept speed (about 10 units a second) from the start, not from where it was.
    EXPECT_LT(glm::distance(go->transform().position(), start), 0.5f);
    EXPECT_EQ(r->InitialPosition(), start);
}

TEST_F(ResetTest, TheSceneWiredEventFollowsTheCodeEvent) {
    auto* go = world.CreateObject("R");
    auto* r = go->AddComponent<CountingResetable>();
    auto* target = world.CreateObject("Target")->AddComponent<CountingResetable>();
    std::vector<std::string> order;
    r->onReset.Add([&](Resetable&) { order.push_back("code"); });
    target->onReset.Add([&](Resetable&) { order.push_back("wired"); });
    // The listener is found by its method name. CountingResetable lists no methods of its own in
    // its type definition, so "OnReset" has to come from the base type. The call on target then
    // raises target's own onReset, which writes "wired".
    r->onResetEvent.AddListener(target, "OnReset");
    r->OnReset();
    EXPECT_EQ(order, (std::vector<std::string>{"code", "wired"}));
}

TEST(ResetWithoutManager, RegistrationWithoutAManagerIsReported) {
    modules_testing::SceneFixture scene;
    scene.StartGameflow();
    // The capture must exist before the component is created, because the error is reported during
    // creation. The gameflow was started with an empty manager list, so there is nothing to
    // register with.
    Quorvix::Debug::ScopedCapture capture;
    scene.world.CreateObject("R")->AddComponent<CountingResetable>();
    EXPECT_EQ(capture.Messages(Quorvix::Debug::Severity::Error).size(), 1u);
}

}  // namespace

namespace {

TEST(ResetTypes, TheRegistrationBasesAreDescribedByTheirArguments) {
    const engine::TypeInfo* managerBase = ResetableManager::StaticType().Base();
    const engine::TypeInfo* elementBase = Resetable::StaticType().Base();
    ASSERT_NE(managerBase, nullptr);
    ASSERT_NE(elementBase, nullptr);
    // The names carry the template arguments, so each instantiation of a registration base is a
    // separate type in the registry.
    EXPECT_EQ(managerBase->Name(), "AutoRegisterManager<Resetable>");
    EXPECT_EQ(elementBase->Name(), "Registerable<Resetable, ResetableManager>");
    EXPECT_TRUE(ResetableManager::StaticType().IsSubclassOf(Quorvix::Framework::Manager::StaticType()));
    // The element base cannot be placed on its own.
    EXPECT_TRUE(elementBase->IsAbstract());
    // The addresses are compared, so the lookup by name must return the one shared description and
    // not an equal copy.
    EXPECT_EQ(engine::TypeRegistry::Instance().Find("ResetableManager"), &ResetableManager::StaticType());
}

}  // namespace
