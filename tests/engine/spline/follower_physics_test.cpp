// A follower's teleports do not sweep its colliders through triggers; its movements do.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shape_colliders.h"
#include "engine/spline/spline_follower.h"
#include "engine/spline/spline_path.h"

namespace {

// Counts trigger entries on the object it is added to. It sits on the gate, so a second entry by
// the runner would show as 2 rather than pass unnoticed.
class EnterCounter : public engine::Component {
    ENGINE_OBJECT(EnterCounter, engine::Component)
    int enters = 0;
    void OnTriggerEnter(engine::Collider&) override { ++enters; }
};

}  // namespace

ENGINE_DEFINE_TYPE(EnterCounter, "FollowerTestEnterCounter") {}

namespace {

class FollowerAndTriggers : public ::testing::Test {
protected:
    void SetUp() override {
        world.AddSubsystem<engine::PhysicsWorld>();
        auto* track = world.CreateObject("Track")->AddComponent<engine::SplinePath>();
        track->SetPoints({{0, 0, 0}, {0, 0, 10}});
        // A thin gate across the middle of the track.
        engine::GameObject* gate = world.CreateObject("Gate");
        gate->transform().SetPosition({0, 0, 5});
        auto* box = gate->AddComponent<engine::BoxCollider>();
        box->SetSize({4, 4, 0.2f});
        box->SetTrigger(true);
        gateEnters = gate->AddComponent<EnterCounter>();

        engine::GameObject* runner = world.CreateObject("Runner");
        // Kinematic, so gravity does not pull the runner off the track and the follower alone
        // decides where it is.
        runner->AddComponent<engine::RigidBody>()->SetKinematic(true);
        runner->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
        follower = runner->AddComponent<engine::SplineFollower>();
        // Following is off during setup. Each test starts with the runner at rest at z = 0 and
        // chooses for itself whether to jump or to travel.
        follower->follow = false;
        follower->followSpeed = 20;
        follower->SetSpline(track);
        follower->SetPercent(0);
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(1.0f / 60.0f);
    }
    engine::World world;
    engine::SplineFollower* follower = nullptr;
    EnterCounter* gateEnters = nullptr;
};

TEST_F(FollowerAndTriggers, SetPercentJumpsOverATriggerWithoutEnteringIt) {
    // The jump goes from z = 0 to z = 10 and later back, across the gate at z = 5 both times. Both
    // resting places are far from the gate, so a counted entry could only come from sweeping the
    // space between.
    follower->SetPercent(1);
    Frames(3);
    follower->SetPercent(0);
    Frames(3);
    EXPECT_EQ(gateEnters->enters, 0);
}

TEST_F(FollowerAndTriggers, FollowingThroughATriggerEntersItOnce) {
    follower->follow = true;
    // Ten units at 20 units/s take 30 frames of about 0.33 units each. The other 30 frames check
    // that standing at the end adds no second entry.
    Frames(60);
    EXPECT_EQ(follower->GetPercent(), 1);
    EXPECT_EQ(gateEnters->enters, 1);
}

}  // namespace
