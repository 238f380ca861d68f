// A world with physics, and a component that records the contact hooks it hears.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shape_colliders.h"

namespace physics_test {

// Records "enter:Other", "stay:Other", "exit:Other" (and the collision records) in hook order.
class ContactLog : public engine::Component {
    ENGINE_OBJECT(ContactLog, engine::Component)
    std::vector<std::string> calls;
    // Holds a copy for each hit, touch and part. Trigger hooks add nothing here, so an index into
    // calls does not fit this list once triggers are logged too.
    std::vector<engine::Collision> collisions;

    void OnTriggerEnter(engine::Collider& other) override {
        calls.push_back("enter:" + other.gameObject().name());
    }
    void OnTriggerStay(engine::Collider& other) override {
        calls.push_back("stay:" + other.gameObject().name());
    }
    void OnTriggerExit(engine::Collider& other) override {
        calls.push_back("exit:" + other.gameObject().name());
    }
    // Collisions get words of their own, so a solid contact can never be mistaken for a trigger
    // enter, stay or exit.
    void OnCollisionEnter(const engine::Collision& c) override { Record("hit", c); }
    void OnCollisionStay(const engine::Collision& c) override { Record("touch", c); }
    void OnCollisionExit(const engine::Collision& c) override { Record("part", c); }

    // The calls without repeated stays: "enter:T", "stay:T", "exit:T".
    std::vector<std::string> Collapsed() const {
        // Only neighbouring repeats are dropped. Enter, stay, stay, exit becomes enter, stay,
        // exit, but stays that alternate between two partners all remain.
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (out.empty() || out.back() != c) out.push_back(c);
        return out;
    }
    // Counts in the raw list, so a doubled enter shows up here even where Collapsed would fold it
    // into one.
    size_t Count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }

private:
    void Record(const char* what, const engine::Collision& c) {
        calls.push_back(std::string(what) + ":" + (c.gameObject ? c.gameObject->name() : "?"));
        collisions.push_back(c);
    }
};

// GoogleTest builds a new fixture object for each test, so no object or ignored layer pair carries
// over to the next.
class PhysicsFixture : public ::testing::Test {
protected:
    // A speed times kStep is the distance to move per frame: 20 units per second gives about 0.33.
    static constexpr float kStep = 1.0f / 60.0f;

    engine::World world;
    // Must stay declared after world: members are initialised in declaration order, and this one
    // calls into world.
    engine::PhysicsWorld& physics = world.AddSubsystem<engine::PhysicsWorld>();

    engine::GameObject* Object(const std::string& name, engine::Vec3 position = {0, 0, 0}, int layer = 0) {
        auto* go = world.CreateObject(name);
        // Place and layer are set before the caller adds a collider, so the shape does not first
        // appear at the origin on layer 0.
        go->transform().SetPosition(position);
        go->SetLayer(layer);
        return go;
    }
    engine::SphereCollider* Sphere(engine::GameObject* go, float radius, bool trigger = false) {
        auto* c = go->AddComponent<engine::SphereCollider>();
        c->SetRadius(radius);
        c->SetTrigger(trigger);
        return c;
    }
    engine::BoxCollider* Box(engine::GameObject* go, engine::Vec3 size, bool trigger = false) {
        auto* c = go->AddComponent<engine::BoxCollider>();
        c->SetSize(size);
        c->SetTrigger(trigger);
        return c;
    }
    // A kinematic body follows its transform, a dynamic one is moved by the simulation. It may be
    // added before or after the object's collider.
    engine::RigidBody* Body(engine::GameObject* go, bool kinematic, float mass = 1) {
        auto* b = go->AddComponent<engine::RigidBody>();
        b->SetKinematic(kinematic);
        b->SetMass(mass);
        return b;
    }
    // One frame of one physics step.
    void Step(int frames = 1) {
        // The frame time is fixed, so results do not depend on the machine's speed. Transform
        // changes made between calls are what the next frame sees as movement.
        for (int i = 0; i < frames; ++i) world.RunFrame(kStep);
    }
};

}  // namespace physics_test
