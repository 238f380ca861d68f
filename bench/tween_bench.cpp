// Cost of the tween update: 10,000 running tweens advanced once per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/tween_system.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Advances the clock by one frame and runs the tween phase alone.
void AdvanceOneFrame(engine::World& world, engine::TweenSystem& tweens) {
    world.time().time += kFrame;
    world.time().unscaledTime += kFrame;
    tweens.AdvanceTimers();
}

// Number tweens writing through a callback, running back and forth until cancelled.
void BM_UpdateRunningValueTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    auto& tweens = world.AddSubsystem<engine::TweenSystem>(world);
    std::vector<float> values(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        tweens
            .Value(0.0f, 1.0f, 1.0f + 0.001f * static_cast<float>(i),
                   [&values, i](float v) { values[i] = v; })
            .SetEase(engine::Ease::InOutSine)
            .SetPingPong(0);
    for (auto _ : state) {
        AdvanceOneFrame(world, tweens);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["tweens"] = static_cast<double>(tweens.Count());
}
BENCHMARK(BM_UpdateRunningValueTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Local moves of 10,000 scene objects: the tween and the transform write.
void BM_UpdateRunningMoveTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    auto& tweens = world.AddSubsystem<engine::TweenSystem>(world);
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = world.CreateObject("Mover");
        tweens.MoveLocal(go->transform(), {0, 2, 0}, 0.5f).SetEase(engine::Ease::OutQuad).SetLoopCount(0);
    }
    for (auto _ : state) AdvanceOneFrame(world, tweens);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UpdateRunningMoveTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Starting 10,000 delayed calls and firing them all in the next update.
void BM_StartAndFireDelayedCalls(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    auto& tweens = world.AddSubsystem<engine::TweenSystem>(world);
    int fired = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) tweens.DelayedCall(0, [&fired] { ++fired; });
        AdvanceOneFrame(world, tweens);
    }
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StartAndFireDelayedCalls)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
