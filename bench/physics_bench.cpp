// Trigger detection for one moving sphere along a track lined with static triggers.
//
// The triggers stand in three lanes, two units apart along the track, so the sphere meets the same
// number of them per second whatever their count; only the count changes between the runs. One
// iteration is one physics step after the sphere moved 1/3 unit (20 units per second at 60 Hz).
// The sphere runs a little off the lanes' centre line, as a steered character does: through the
// exact centre of a sphere, Bullet's overlap test falls back to a slow penetration solver.
#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shape_colliders.h"

namespace {

using namespace engine;

class CountEnters : public Component {
    ENGINE_OBJECT(CountEnters, Component)
    int64_t enters = 0;
    int64_t stays = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerStay(Collider&) override { ++stays; }
};

}  // namespace

ENGINE_DEFINE_TYPE(CountEnters, "BenchCountEnters") {}

namespace {

void TriggersAlongATrack(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const float step = 1.0f / 60.0f;
    const float speed = 20;
    World world;
    auto& physics = world.AddSubsystem<PhysicsWorld>();
    const int rows = (count + 2) / 3;
    for (int i = 0; i < count; ++i) {
        auto* pickup = world.CreateObject("Pickup");
        pickup->transform().SetPosition({(i % 3 - 1) * 2.0f, 0.5f, (i / 3) * 2.0f});
        pickup->AddComponent<SphereCollider>()->SetTrigger(true);
    }
    const float length = rows * 2.0f;
    auto* runner = world.CreateObject("Runner");
    runner->AddComponent<RigidBody>()->SetKinematic(true);
    runner->AddComponent<SphereCollider>()->SetRadius(0.3f);
    auto* counter = runner->AddComponent<CountEnters>();
    physics.Simulate(step);

    float z = 0;
    int lane = 0;
    for (auto _ : state) {
        z += speed * step;
        if (z > length) {
            z = 0;
            lane = (lane + 1) % 3;
            physics.MarkTeleported(runner->transform());
        }
        runner->transform().SetPosition({(lane - 1) * 2.0f + 0.37f, 0.6f, z});
        physics.Simulate(step);
    }
    state.counters["triggers"] = count;
    state.counters["enters_per_step"] =
        benchmark::Counter(static_cast<double>(counter->enters), benchmark::Counter::kAvgIterations);
    state.counters["stays_per_step"] =
        benchmark::Counter(static_cast<double>(counter->stays), benchmark::Counter::kAvgIterations);
}

BENCHMARK(TriggersAlongATrack)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// A step of a level with many pieces waiting to be hit (kinematic blocks and static walls) while
// one freed piece tumbles on the floor: the still ones should cost next to nothing.
void StepWithStillPieces(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    auto& physics = world.AddSubsystem<PhysicsWorld>();
    auto* floor = world.CreateObject("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({1000, 1, 1000});
    for (int i = 0; i < count; ++i) {
        auto* block = world.CreateObject("Block");
        block->transform().SetPosition({(i % 100) * 3.0f + 10, 0.5f, (i / 100) * 3.0f});
        block->AddComponent<BoxCollider>();
        if (i % 2 == 0) block->AddComponent<RigidBody>()->SetKinematic(true);
    }
    auto* piece = world.CreateObject("Piece");
    piece->AddComponent<BoxCollider>();
    auto* body = piece->AddComponent<RigidBody>();
    body->SetSleepThreshold(0);  // keeps it awake for the whole run
    const float step = 1.0f / 60.0f;
    physics.Simulate(step);
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 120 == 1) {
            piece->transform().SetPosition({0, 2, 0});
            body->SetVelocity({1, 0, 0});
            body->SetAngularVelocity({0, 3, 1});
        }
        physics.Simulate(step);
    }
    state.counters["still_pieces"] = count;
}

BENCHMARK(StepWithStillPieces)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
