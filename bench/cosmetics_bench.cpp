// One frame over many floating, spinning objects, with the heap allocations per frame counted.
//
//   cmake --build <build> --target cosmetics_bench && <build>/bench/cosmetics_bench
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_system.h"
#include "modules/cosmetics/floating_animation.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// The replaced new allocates with malloc, so free is the matching release; GCC cannot see that pairing.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

void BM_FloatingObjectsFrame(benchmark::State& state) {
    engine::World world;
    world.AddSubsystem<engine::TweenSystem>(world);
    for (int i = 0; i < state.range(0); ++i) {
        auto* go = world.CreateObject("Coin");
        go->AddComponent<FloatingAnimation>()->yRotationSpeed = 90;
    }
    for (int i = 0; i < 5; ++i) world.RunFrame(1 / 60.f);  // past the first-frame hooks
    const long before = allocations.load();
    long frames = 0;
    for (auto _ : state) {
        world.RunFrame(1 / 60.f);
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(frames);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FloatingObjectsFrame)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
