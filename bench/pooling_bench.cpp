// Handing out and returning a copy from a warm pool versus copying the template (and destroying
// the copy), per copy, for a template of 10 objects.
//
//   cmake --build <build> --target pooling_bench && <build>/bench/pooling_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/template.h"
#include "engine/tween/tween_system.h"
#include "modules/pooling/poolable.h"

namespace {

using Quorvix::Modules::InternalPrefabPool;
using Quorvix::Modules::Poolable;

// A root with a Poolable and a collider, and nine children with a renderer and a collider each.
engine::TemplateRef TenObjectTemplate() {
    engine::Json children = engine::Json::array();
    for (int i = 0; i < 9; ++i)
        children.push_back(
            {{"name", "Part" + std::to_string(i)},
             {"transform", {{"position", {i * 0.5, 0, 0}}}},
             {"components", {{{"type", "MeshRenderer"}, {"mesh", "cube"}}, {{"type", "BoxCollider"}}}}});
    engine::Json root = {{"name", "Crate"},
                         {"components", {{{"type", "Poolable"}}, {{"type", "BoxCollider"}}}},
                         {"children", children}};
    return std::make_shared<engine::Template>("crate.template.json", root);
}

void BM_CopyAndDestroyTemplate(benchmark::State& state) {
    engine::World world;
    world.AddSubsystem<engine::TweenSystem>(world);
    auto tmpl = TenObjectTemplate();
    int pending = 0;
    for (auto _ : state) {
        engine::GameObject* copy = world.Instantiate(*tmpl, {1, 2, 3}, engine::Quat(1, 0, 0, 0));
        benchmark::DoNotOptimize(copy);
        world.Destroy(copy);
        // Destruction happens at the end of a frame: run one every 64 copies, timed with them.
        if (++pending == 64) {
            world.RunFrame(1 / 60.f);
            pending = 0;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CopyAndDestroyTemplate);

void BM_HandOutAndReturnFromAWarmPool(benchmark::State& state) {
    engine::World world;
    world.AddSubsystem<engine::TweenSystem>(world);
    auto tmpl = TenObjectTemplate();
    auto pool = std::make_shared<InternalPrefabPool>(world, world.CreateObject("Anchor"));
    pool->Release(pool->Instantiate(tmpl, {0, 0, 0}), true);  // warm: one copy waits
    for (auto _ : state) {
        Poolable* copy = pool->Instantiate(tmpl, {1, 2, 3});
        benchmark::DoNotOptimize(copy);
        pool->Release(copy, true);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HandOutAndReturnFromAWarmPool);

}  // namespace

BENCHMARK_MAIN();
