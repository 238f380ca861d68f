// Costs of the engine core: copying templates, one frame over many components (the cost of a
// behaviour's every-frame hook, and of components that have none), loading a big scene.
//
//   cmake --build <build> --target engine_core_bench && <build>/bench/engine_core_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/data/template.h"

namespace {

// A typical small behaviour: a few settings, a reference, an every-frame hook.
class BenchTicker : public engine::Component {
    ENGINE_OBJECT(BenchTicker, engine::Component)
    float speed = 1;
    int count = 0;
    std::string label = "ticker";
    engine::Ref<engine::Transform> target;
    void OnUpdate() override { count += speed > 0 ? 1 : 0; }
};

// One behaviour per every-frame hook, each doing the same small work there.
class BenchLateTicker : public engine::Component {
    ENGINE_OBJECT(BenchLateTicker, engine::Component)
    int count = 0;
    void OnLateUpdate() override { ++count; }
};

class BenchFixedTicker : public engine::Component {
    ENGINE_OBJECT(BenchFixedTicker, engine::Component)
    int count = 0;
    void OnFixedUpdate() override { ++count; }
};

// A component with settings but no every-frame hook: a frame should not visit it.
class BenchIdle : public engine::Component {
    ENGINE_OBJECT(BenchIdle, engine::Component)
    float speed = 1;
};

}  // namespace

ENGINE_DEFINE_TYPE(BenchIdle, "BenchIdle") {
    type.Field("speed", &BenchIdle::speed);
}

ENGINE_DEFINE_TYPE(BenchLateTicker, "BenchLateTicker") {}
ENGINE_DEFINE_TYPE(BenchFixedTicker, "BenchFixedTicker") {}

ENGINE_DEFINE_TYPE(BenchTicker, "BenchTicker") {
    type.Field("speed", &BenchTicker::speed)
        .Field("count", &BenchTicker::count)
        .Field("label", &BenchTicker::label)
        .Field("target", &BenchTicker::target);
}

namespace {

engine::Json TickerObject(const std::string& name, const std::string& target) {
    return {{"name", name},
            {"id", name},
            {"transform", {{"position", {1, 2, 3}}, {"rotation", {0, 45, 0}}}},
            {"components",
             engine::Json::array({{{"type", "BenchTicker"}, {"speed", 2}, {"target", "#" + target}}})}};
}

// A root with nine children, every one with a ticker that refers to its neighbour.
engine::Template TenObjectTemplate() {
    engine::Json root = TickerObject("o0", "o9");
    root["children"] = engine::Json::array();
    for (int i = 1; i < 10; ++i)
        root["children"].push_back(TickerObject("o" + std::to_string(i), "o" + std::to_string(i - 1)));
    return engine::Template("bench.template.json", root);
}

void CopyTenObjectTemplate1000Times(benchmark::State& state) {
    engine::Template tmpl = TenObjectTemplate();
    engine::World world;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(world.Instantiate(tmpl));
        state.PauseTiming();
        for (engine::GameObject* root : world.activeScene().GetRootGameObjects()) world.Destroy(root);
        world.RunFrame(0);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    state.counters["objects"] = 10000;
}
BENCHMARK(CopyTenObjectTemplate1000Times)->Unit(benchmark::kMillisecond);

// One frame over `tickers` behaviours that override OnUpdate and `idle` components that override
// no every-frame hook; ns_per_ticker is the frame's cost shared among the behaviours.
void OneFrame(benchmark::State& state) {
    const int tickers = static_cast<int>(state.range(0));
    const int idle = static_cast<int>(state.range(1));
    engine::World world;
    for (int i = 0; i < tickers; ++i) world.CreateObject("t")->AddComponent<BenchTicker>();
    for (int i = 0; i < idle; ++i) world.CreateObject("i")->AddComponent<BenchIdle>();
    world.RunFrame(1.0f / 60.0f);  // first frames
    std::chrono::duration<double> total{0};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        world.RunFrame(1.0f / 60.0f);
        total += std::chrono::steady_clock::now() - start;
    }
    if (tickers > 0) state.counters["ns_per_ticker"] = total.count() * 1e9 / (state.iterations() * tickers);
}
BENCHMARK(OneFrame)
    ->ArgNames({"tickers", "idle"})
    ->Args({10000, 0})
    ->Args({0, 10000})
    ->Args({1000, 9000})
    ->Args({0, 0})
    ->Unit(benchmark::kMicrosecond);

// The cost of one hook call per behaviour: a frame over `behaviours` components that override the
// hook (and 10,000 that override none), less the same frame over the idle components alone, shared
// among the behaviours. idle_ns is what the 10,000 idle components add to an empty world's frame:
// the passes do not visit them, so it stays at the level of the timer's noise.
enum class Hook { Update, LateUpdate, FixedUpdate };

template <Hook hook>
void AddBehaviour(engine::World& world) {
    engine::GameObject* go = world.CreateObject("b");
    if constexpr (hook == Hook::Update) go->AddComponent<BenchTicker>();
    if constexpr (hook == Hook::LateUpdate) go->AddComponent<BenchLateTicker>();
    if constexpr (hook == Hook::FixedUpdate) go->AddComponent<BenchFixedTicker>();
}

// Median of `rounds` timings of `frames` frames, in seconds per frame.
double SecondsPerFrame(engine::World& world, int frames, int rounds) {
    constexpr float kStep = 1.0f / 60.0f;  // one fixed step per frame
    world.RunFrame(kStep);                 // first-frame hooks
    std::vector<double> runs;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; ++f) world.RunFrame(kStep);
        runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                       frames);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

template <Hook hook>
void HookCallPerBehaviour(benchmark::State& state) {
    const int behaviours = static_cast<int>(state.range(0));
    constexpr int kIdle = 10000;
    engine::World empty;
    engine::World idleOnly;
    engine::World busy;
    for (int i = 0; i < kIdle; ++i) {
        idleOnly.CreateObject("i")->AddComponent<BenchIdle>();
        busy.CreateObject("i")->AddComponent<BenchIdle>();
    }
    for (int i = 0; i < behaviours; ++i) AddBehaviour<hook>(busy);
    double perBehaviour = 0;
    double idle = 0;
    for (auto _ : state) {
        const double base = SecondsPerFrame(empty, 200, 9);
        const double withIdle = SecondsPerFrame(idleOnly, 200, 9);
        const double withBusy = SecondsPerFrame(busy, 200, 9);
        perBehaviour = (withBusy - withIdle) * 1e9 / behaviours;
        idle = (withIdle - base) * 1e9;
        state.SetIterationTime(withBusy);
    }
    state.counters["ns_per_behaviour"] = perBehaviour;
    state.counters["idle_ns"] = idle;
}
// The same runs for every hook, so that their figures compare.
void HookCallRuns(benchmark::internal::Benchmark* b) {
    b->ArgName("behaviours")
        ->Arg(100)
        ->Arg(1000)
        ->Arg(10000)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMicrosecond);
}
BENCHMARK(HookCallPerBehaviour<Hook::Update>)->Apply(HookCallRuns);
BENCHMARK(HookCallPerBehaviour<Hook::LateUpdate>)->Apply(HookCallRuns);
BENCHMARK(HookCallPerBehaviour<Hook::FixedUpdate>)->Apply(HookCallRuns);

// One raise of an event with eight listeners: four member functions of components, four lambdas.
void RaiseEventWithEightListeners(benchmark::State& state) {
    engine::World world;
    engine::Event<int> event;
    int sum = 0;
    for (int i = 0; i < 4; ++i) {
        auto* ticker = world.CreateObject("t")->AddComponent<BenchTicker>();
        event.Add(ticker, [&sum](int v) { sum += v; });
        event.Add([&sum, i](int v) { sum += v * i; });
    }
    for (auto _ : state) {
        event.Raise(1);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(RaiseEventWithEightListeners);

// A scene file of at least 1 MB: groups of tickers with children and references.
std::string WriteBigScene() {
    engine::Json objects = engine::Json::array();
    std::string text;
    for (int group = 0; text.size() < 1024 * 1024; ++group) {
        std::string base = "g" + std::to_string(group);
        engine::Json root = TickerObject(base, base + "c0");
        root["children"] = engine::Json::array();
        for (int c = 0; c < 4; ++c)
            root["children"].push_back(TickerObject(base + "c" + std::to_string(c), base));
        objects.push_back(std::move(root));
        if (group % 64 == 63) text = engine::Json{{"objects", objects}}.dump();
    }
    text = engine::Json{{"objects", objects}}.dump();
    auto path = std::filesystem::temp_directory_path() / "engine_core_bench.scene.json";
    std::ofstream(path) << text;
    return path.string();
}

void LoadOneMegabyteScene(benchmark::State& state) {
    std::string path = WriteBigScene();
    auto bytes = std::filesystem::file_size(path);
    engine::World world;
    size_t objects = 0;
    for (auto _ : state) {
        std::string error = world.LoadSceneFileNow(path);
        if (!error.empty()) state.SkipWithError(error.c_str());
        state.PauseTiming();
        objects = world.activeScene().ObjectCount();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["objects"] = static_cast<double>(objects);
    std::filesystem::remove(path);
}
BENCHMARK(LoadOneMegabyteScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
