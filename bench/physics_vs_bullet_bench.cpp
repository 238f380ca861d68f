// The physics subsystem against a bare program on Bullet doing the same work on the same bodies,
// timed side by side in one run. Each case builds both worlds, warms them up, then times rounds of
// steps on each in turn and reports the medians and their ratio (wrapper / Bullet).
//
//   Pile/still:   stacks of boxes that have come to rest and sleep; one piece is kept tumbling.
//   Pile/moving:  the same stacks kept awake, so every box is solved and written back every step.
//   Triggers:     a kinematic sphere running along lanes of static sphere triggers; the bare
//                 program tests it for overlaps and sweeps it from its last pose, as the wrapper
//                 does, and keeps the set of touched triggers to tell enters from stays. Both keep
//                 their broadphase trees balanced alike: rebuilt once the triggers are in, then
//                 one incremental pass per step.
//
//   cmake --build <build> --target physics_vs_bullet_bench && <build>/bench/physics_vs_bullet_bench
//   BR_PROFILE_STEPS=20000 perf record --call-graph dwarf <build>/bench/physics_vs_bullet_bench
//       --benchmark_filter='Pile/pieces:1000/moving:0'     (profiles the wrapper's steps;
//       BR_PROFILE_SIDE=bullet profiles the bare program's)
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shape_colliders.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kStackHeight = 4;
constexpr float kStackSpacing = 2.0f;

// Median seconds per step of `rounds` rounds of `steps` steps, the two sides taking turns.
struct SideBySide {
    double wrapper = 0;
    double bullet = 0;
};

SideBySide TimeBoth(const std::function<void()>& wrapperStep, const std::function<void()>& bulletStep,
                    int steps, int rounds) {
    auto time = [steps](const std::function<void()>& step) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < steps; ++i) step();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / steps;
    };
    std::vector<double> w, b;
    for (int r = 0; r < rounds; ++r) {
        w.push_back(time(wrapperStep));
        b.push_back(time(bulletStep));
    }
    std::sort(w.begin(), w.end());
    std::sort(b.begin(), b.end());
    return {w[w.size() / 2], b[b.size() / 2]};
}

// With BR_PROFILE_STEPS=N in the environment, a case first runs N wrapper steps alone after its
// warm-up, so that a profiler attached to the run sees mostly the wrapper's steady state; with
// BR_PROFILE_SIDE=bullet as well, N steps of the bare program instead.
void ProfileSteps(const std::function<void()>& wrapperStep, const std::function<void()>& bulletStep) {
    const char* steps = std::getenv("BR_PROFILE_STEPS");
    const char* side = std::getenv("BR_PROFILE_SIDE");
    const bool bare = side && std::string_view(side) == "bullet";
    for (int i = 0, n = steps ? std::atoi(steps) : 0; i < n; ++i) bare ? bulletStep() : wrapperStep();
}

void Report(benchmark::State& state, const SideBySide& t) {
    state.SetIterationTime(t.wrapper);
    state.counters["wrapper_us"] = t.wrapper * 1e6;
    state.counters["bullet_us"] = t.bullet * 1e6;
    state.counters["ratio"] = t.bullet > 0 ? t.wrapper / t.bullet : 0;
}

// Where box `i` of a pile stands: columns of kStackHeight boxes on a square grid.
btVector3 PilePlace(int i, int count) {
    const int columns = (count + kStackHeight - 1) / kStackHeight;
    const int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(columns)))));
    const int column = i / kStackHeight;
    return btVector3((column % side) * kStackSpacing, 0.5f + (i % kStackHeight),
                     (column / side) * kStackSpacing);
}

// --- The bare program ------------------------------------------------------------------------

// Keeps the pose Bullet writes back for an awake body, as a renderer would read it.
struct PoseState : btMotionState {
    btTransform pose;
    explicit PoseState(const btTransform& start) : pose(start) {}
    void getWorldTransform(btTransform& out) const override { out = pose; }
    void setWorldTransform(const btTransform& in) override { pose = in; }
};

struct BareDynamics {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape floorShape{btVector3(500, 0.5f, 500)};
    std::vector<std::unique_ptr<PoseState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    BareDynamics() { world.setGravity(btVector3(0, -9.81f, 0)); }
    ~BareDynamics() {
        for (auto& body : bodies) world.removeRigidBody(body.get());
    }

    btRigidBody* Add(btCollisionShape& shape, float mass, const btVector3& at) {
        btTransform start;
        start.setIdentity();
        start.setOrigin(at);
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        states.push_back(std::make_unique<PoseState>(start));
        btRigidBody::btRigidBodyConstructionInfo info(mass, states.back().get(), &shape, inertia);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* body = bodies.back().get();
        body->setDamping(0, 0.05f);
        body->setSleepingThresholds(0.1f, 0.1f);
        world.addRigidBody(body);
        return body;
    }
};

struct BarePile {
    BareDynamics bullet;
    btRigidBody* piece = nullptr;
    int steps = 0;

    BarePile(int count, bool awake) {
        bullet.Add(bullet.floorShape, 0, btVector3(0, -0.5f, 0));
        for (int i = 0; i < count; ++i) {
            btRigidBody* body = bullet.Add(bullet.box, 1, PilePlace(i, count));
            if (awake) body->setSleepingThresholds(0, 0);
        }
        piece = bullet.Add(bullet.box, 1, btVector3(-20, 2, -20));
        piece->setSleepingThresholds(0, 0);
    }
    void Step() {
        if (++steps % 120 == 1) {
            btTransform t;
            t.setIdentity();
            t.setOrigin(btVector3(-20, 2, -20));
            piece->setWorldTransform(t);
            piece->setLinearVelocity(btVector3(1, 0, 0));
            piece->setAngularVelocity(btVector3(0, 3, 1));
        }
        bullet.world.stepSimulation(kStep, 0, kStep);
    }
    int Awake() const {
        int n = 0;
        for (const auto& body : bullet.bodies) n += body->getInvMass() > 0 && body->isActive() ? 1 : 0;
        return n;
    }
};

// --- The wrapper ------------------------------------------------------------------------------

struct WrapperPile {
    engine::World world;
    engine::PhysicsWorld& physics = world.AddSubsystem<engine::PhysicsWorld>();
    engine::GameObject* piece = nullptr;
    engine::RigidBody* pieceBody = nullptr;
    std::vector<engine::RigidBody*> bodies;
    int steps = 0;

    WrapperPile(int count, bool awake) {
        auto* floor = world.CreateObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({1000, 1, 1000});
        for (int i = 0; i < count; ++i) {
            auto* box = world.CreateObject("Box");
            const btVector3 at = PilePlace(i, count);
            box->transform().SetPosition({at.x(), at.y(), at.z()});
            box->AddComponent<engine::BoxCollider>();
            auto* body = box->AddComponent<engine::RigidBody>();
            if (awake) body->SetSleepThreshold(0);
            bodies.push_back(body);
        }
        piece = world.CreateObject("Piece");
        piece->transform().SetPosition({-20, 2, -20});
        piece->AddComponent<engine::BoxCollider>();
        pieceBody = piece->AddComponent<engine::RigidBody>();
        pieceBody->SetSleepThreshold(0);
        bodies.push_back(pieceBody);
    }
    void Step() {
        if (++steps % 120 == 1) {
            piece->transform().SetPosition({-20, 2, -20});
            pieceBody->SetVelocity({1, 0, 0});
            pieceBody->SetAngularVelocity({0, 3, 1});
        }
        physics.Simulate(kStep);
    }
    int Awake() const {
        int n = 0;
        for (const engine::RigidBody* body : bodies) n += body->IsSleeping() ? 0 : 1;
        return n;
    }
};

void Pile(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool awake = state.range(1) != 0;
    WrapperPile wrapper(count, awake);
    BarePile bare(count, awake);
    // Long enough for a still pile to settle and fall asleep (Bullet waits two seconds); a large
    // pile may take longer on one side than the other, and the two must do the same work.
    for (int i = 0; i < 200 || (!awake && i < 3000 && (wrapper.Awake() > 1 || bare.Awake() > 1)); ++i) {
        wrapper.Step();
        bare.Step();
    }
    ProfileSteps([&] { wrapper.Step(); }, [&] { bare.Step(); });
    // A still pile's step is short, and a round of 5 of them swings with the machine's load.
    const int steps = count >= 10000 && awake ? 5 : 30;
    SideBySide t;
    for (auto _ : state) t = TimeBoth([&] { wrapper.Step(); }, [&] { bare.Step(); }, steps, 7);
    Report(state, t);
    state.counters["pieces"] = count;
    // The two sides do the same work only if the same number of pieces is awake.
    state.counters["wrapper_awake"] = wrapper.Awake();
    state.counters["bullet_awake"] = bare.Awake();
}
BENCHMARK(Pile)
    ->ArgNames({"pieces", "moving"})
    ->ArgsProduct({{100, 1000, 10000}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// --- Triggers --------------------------------------------------------------------------------

constexpr float kRunSpeed = 20;

btVector3 TriggerPlace(int i) {
    return btVector3((i % 3 - 1) * 2.0f, 0.5f, (i / 3) * 2.0f);
}

// Lane and distance of the runner after `step` steps: it runs the track, then the next lane.
btVector3 RunnerPlace(int step, int count, bool* teleported) {
    const float length = ((count + 2) / 3) * 2.0f;
    const int stepsPerLane = static_cast<int>(length / (kRunSpeed * kStep));
    const int lane = (step / stepsPerLane) % 3;
    const int along = step % stepsPerLane;
    *teleported = along == 0;
    return btVector3((lane - 1) * 2.0f + 0.37f, 0.6f, along * kRunSpeed * kStep);
}

struct BareTriggers {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    // Only asked, never stepped: no pair cache, as in the wrapper's query world.
    btNullPairCache pairs;
    btDbvtBroadphase broadphase{&pairs};
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    btSphereShape triggerShape{0.5f};
    btSphereShape runnerShape{0.3f};
    std::vector<std::unique_ptr<btCollisionObject>> triggers;
    btCollisionObject runner;
    btTransform last;
    std::unordered_set<const btCollisionObject*> touching, found;
    int step = 0;
    long enters = 0;

    struct Overlaps : btCollisionWorld::ContactResultCallback {
        std::unordered_set<const btCollisionObject*>* found = nullptr;
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper* b, int, int) override {
            if (point.getDistance() <= 0) found->insert(b->getCollisionObject());
            (void)a;
            return 0;
        }
    };
    struct Sweep : btCollisionWorld::ConvexResultCallback {
        std::unordered_set<const btCollisionObject*>* found = nullptr;
        const btCollisionObject* self = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return static_cast<const btCollisionObject*>(proxy->m_clientObject) != self;
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
            found->insert(result.m_hitCollisionObject);
            return m_closestHitFraction;  // keep going: every trigger passed through counts
        }
    };

    explicit BareTriggers(int count) {
        for (int i = 0; i < count; ++i) {
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(&triggerShape);
            object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                      btCollisionObject::CF_STATIC_OBJECT);
            btTransform t;
            t.setIdentity();
            t.setOrigin(TriggerPlace(i));
            object->setWorldTransform(t);
            world.addCollisionObject(object.get(), btBroadphaseProxy::SensorTrigger,
                                     btBroadphaseProxy::AllFilter);
            triggers.push_back(std::move(object));
        }
        runner.setCollisionShape(&runnerShape);
        runner.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        last.setIdentity();
        runner.setWorldTransform(last);
        world.addCollisionObject(&runner);
        // A tree built by adding objects in a row is lopsided until it is rebuilt.
        broadphase.m_fupdates = 0;
        broadphase.optimize();
        broadphase.calculateOverlappingPairs(&dispatcher);
        broadphase.calculateOverlappingPairs(&dispatcher);
        broadphase.optimize();
    }
    ~BareTriggers() {
        world.removeCollisionObject(&runner);
        for (auto& t : triggers) world.removeCollisionObject(t.get());
    }
    void Step(int count) {
        bool teleported = false;
        btTransform now;
        now.setIdentity();
        now.setOrigin(RunnerPlace(step++, count, &teleported));
        runner.setWorldTransform(now);
        world.updateSingleAabb(&runner);
        found.clear();
        Overlaps overlaps;
        overlaps.found = &found;
        world.contactTest(&runner, overlaps);
        if (!teleported) {
            Sweep sweep;
            sweep.found = &found;
            sweep.self = &runner;
            world.convexSweepTest(&runnerShape, last, now, sweep);
        }
        for (const btCollisionObject* o : found)
            if (!touching.count(o)) ++enters;
        touching.swap(found);
        last = now;
        broadphase.calculateOverlappingPairs(&dispatcher);
    }
};

struct WrapperTriggers {
    engine::World world;
    engine::PhysicsWorld& physics = world.AddSubsystem<engine::PhysicsWorld>();
    engine::GameObject* runner = nullptr;
    int step = 0;

    explicit WrapperTriggers(int count) {
        for (int i = 0; i < count; ++i) {
            auto* pickup = world.CreateObject("Pickup");
            const btVector3 at = TriggerPlace(i);
            pickup->transform().SetPosition({at.x(), at.y(), at.z()});
            pickup->AddComponent<engine::SphereCollider>()->SetTrigger(true);
        }
        runner = world.CreateObject("Runner");
        runner->AddComponent<engine::RigidBody>()->SetKinematic(true);
        runner->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
        physics.Simulate(kStep);
    }
    void Step(int count) {
        bool teleported = false;
        const btVector3 at = RunnerPlace(step++, count, &teleported);
        if (teleported) physics.MarkTeleported(runner->transform());
        runner->transform().SetPosition({at.x(), at.y(), at.z()});
        physics.Simulate(kStep);
    }
};

void Triggers(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    WrapperTriggers wrapper(count);
    BareTriggers bare(count);
    for (int i = 0; i < 60; ++i) {
        wrapper.Step(count);
        bare.Step(count);
    }
    ProfileSteps([&] { wrapper.Step(count); }, [&] { bare.Step(count); });
    SideBySide t;
    for (auto _ : state) t = TimeBoth([&] { wrapper.Step(count); }, [&] { bare.Step(count); }, 300, 7);
    Report(state, t);
    state.counters["triggers"] = count;
}
BENCHMARK(Triggers)
    ->ArgName("triggers")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
