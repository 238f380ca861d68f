// The physics sample scene: a runner driven by a spline follower at 20 units per second through
// gates 0.2 units thick, a crate that falls onto the ground, and a pile of kinematic blocks.
#include "physics_test_support.h"

namespace {

using namespace engine;
using physics_test::ContactLog;

TEST(PhysicsSample, AFollowerAtSpeedEntersEveryThinGateItsLayerMaySee) {
    World world;
    auto& physics = world.AddSubsystem<PhysicsWorld>();
    ASSERT_EQ(world.LoadSceneFileNow(std::string(BR_SOURCE_DIR) + "/assets/samples/physics.scene.json"), "");
    auto find = [&](const std::string& path) {
        for (GameObject* root : world.activeScene().GetRootGameObjects()) {
            if (root->name() == path) return root;
            if (Transform* t = root->transform().Find(path)) return &t->gameObject();
        }
        return static_cast<GameObject*>(nullptr);
    };
    std::vector<ContactLog*> gates;
    for (const char* name : {"Gate 1", "Gate 2", "Gate 3", "Ghost gate"}) {
        ASSERT_TRUE(find(name)) << name;
        gates.push_back(find(name)->AddComponent<ContactLog>());
    }
    GameObject* crate = find("Crate");
    for (int i = 0; i < 240; ++i) world.RunFrame(1.0f / 60.0f);

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(gates[i]->Collapsed(), (std::vector<std::string>{"enter:Runner", "exit:Runner"}))
            << "gate " << i + 1;
    EXPECT_TRUE(gates[3]->calls.empty());  // layers 6 and 9 are kept apart
    EXPECT_GT(find("Runner")->transform().position().z, 59);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);  // landed flat on the ground
    EXPECT_TRUE(crate->GetComponent<RigidBody>()->IsSleeping());
    EXPECT_FLOAT_EQ(find("Block 2")->transform().position().y, 1.51f);  // kinematic: stays put
    EXPECT_EQ(physics.DynamicBodyCount(), 1u);
}

}  // namespace
