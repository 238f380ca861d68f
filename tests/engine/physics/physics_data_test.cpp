/*
 * Loads scene files into the fixture's world and checks that the values written in them reach the
 * colliders, the bodies and the world's physics settings. Objects are looked up by path after the
 * load, and their components are then read directly. Other scenes hold bad data: out-of-range
 * values still load and are reported by validation, while an unknown field makes the load itself
 * return an error.
 */
#include "engine/core/log.h"
#include "engine/physics/physics_settings.h"
#include "physics_test_support.h"

namespace {

using namespace engine;

class PhysicsData : public physics_test::PhysicsFixture {
protected:
    static std::string Fixture(const std::string& name) {
        return std::string(BR_FIXTURES_DIR) + "/physics/" + name;
    }
    // Scene roots have no common parent, so the first part of the path is matched against the
    // roots and the rest is handed to Transform::Find. For "Runner/Body" the root "Runner" matches
    // and "Body" is searched below it. Gives null when no root fits.
    Transform* Find(const std::string& path) {
        for (GameObject* root : world.activeScene().GetRootGameObjects()) {
            if (root->name() == path) return &root->transform();
            // rfind with position 0 is a prefix test. The added slash keeps a root named "Run"
            // from claiming "Runner/Body".
            if (path.rfind(root->name() + "/", 0) == 0)
                return root->transform().Find(path.substr(root->name().size() + 1));
        }
        return nullptr;
    }
};

TEST_F(PhysicsData, AScenePlacesAndConfiguresEveryPhysicsComponent) {
    ASSERT_EQ(world.LoadSceneFileNow(Fixture("placed.scene.json")), "");
    auto* gate = Find("Gate")->gameObject().GetComponent<BoxCollider>();
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->size(), Vec3(4, 2, 0.2f));
    EXPECT_EQ(gate->center(), Vec3(0, 0.5f, 0));
    EXPECT_TRUE(gate->isTrigger());

    auto* body = Find("Runner/Body")->gameObject().GetComponent<CapsuleCollider>();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->direction(), CapsuleCollider::Axis::Z);
    EXPECT_FLOAT_EQ(body->height(), 1.5f);
    // The child collider belongs to the runner's kinematic body.
    auto* runnerBody = Find("Runner")->gameObject().GetComponent<RigidBody>();
    EXPECT_EQ(body->attachedRigidbody(), runnerBody);
    EXPECT_TRUE(runnerBody->isKinematic());
    EXPECT_FALSE(runnerBody->useGravity());

    auto* crate = Find("Crate")->gameObject().GetComponent<RigidBody>();
    EXPECT_FLOAT_EQ(crate->mass(), 2.5f);
    EXPECT_FLOAT_EQ(crate->drag(), 0.5f);
    EXPECT_FLOAT_EQ(crate->angularDrag(), 0.1f);
    EXPECT_FLOAT_EQ(crate->sleepThreshold(), 0.2f);
    EXPECT_EQ(crate->velocity(), Vec3(1, 0, 0));  // the starting velocity
    EXPECT_EQ(physics.ColliderCount(), 5u);
    // A kinematic body does not count as dynamic, so the runner's is left out.
    EXPECT_EQ(physics.DynamicBodyCount(), 1u);

    // Placed from data, they work: the runner's long capsule reaches the gate before its sphere.
    auto* gateLog = gate->gameObject().AddComponent<physics_test::ContactLog>();
    // This step runs with the runner still at its loaded place, so the move below is the only
    // change left for the gate to report.
    Step();
    Find("Runner")->SetPosition({0, 1, 5.5f});
    Step();
    // The raw calls are compared, not the collapsed ones, so a repeated enter or a touch during
    // the first step would fail here too.
    EXPECT_EQ(gateLog->calls, std::vector<std::string>{"enter:Body"});
    // The mask keeps layer 3 alone, so a collider on another layer in the ray's way cannot be the
    // hit.
    auto hit = physics.Raycast({0, 5, 6}, {0, -1, 0}, 10, 1u << 3);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "Floor");
}

TEST_F(PhysicsData, BadValuesAreReportedByTheEditTimeCheckAndDoNotCrash) {
    ASSERT_EQ(world.LoadSceneFileNow(Fixture("bad_values.scene.json")), "");
    auto& broken = Find("Broken")->gameObject();
    ValidationReport report;
    // All components write into one report, in component order, which the indexes below depend on:
    // the radius problem comes first, then the mass.
    for (const auto& c : broken.components()) c->Validate(report);
    ASSERT_EQ(report.Problems().size(), 2u);
    EXPECT_NE(report.Problems()[0].find("radius"), std::string::npos);
    EXPECT_NE(report.Problems()[1].find("mass"), std::string::npos);
    // The bad values stay in place while the world steps. A NaN or infinity spreading from them
    // would show up in the position.
    Step(3);
    EXPECT_TRUE(IsFinite(broken.transform().position()));
}

TEST_F(PhysicsData, AnUnknownSettingIsAnErrorNamingTheField) {
    std::string error = world.LoadSceneFileNow(Fixture("unknown_field.scene.json"));
    // The load returns its error as text, empty on success, so finding the field's name also
    // proves that the load failed.
    EXPECT_NE(error.find("sise"), std::string::npos) << error;
}

}  // namespace

namespace {

TEST_F(PhysicsData, PhysicsSettingsConfigureTheWorld) {
    // Set before the load on purpose: if the file's matrix were merged into the old one, layer 1
    // would still ignore itself at the end.
    physics.IgnoreLayerCollision(1, 1);  // replaced by the file's matrix
    ASSERT_EQ(world.LoadSceneFileNow(Fixture("settings.scene.json")), "");
    EXPECT_EQ(physics.gravity(), Vec3(0, -20, 0));
    EXPECT_FALSE(physics.queriesHitTriggers);
    EXPECT_FLOAT_EQ(physics.maxSweepDistance, 4);
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(8, 6));
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(2, 2));
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(1, 1));
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(6, 7));
}

}  // namespace
