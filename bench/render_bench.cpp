// Frame time of the GL renderer at 540 x 960 under the machine's OpenGL (software Mesa here):
// N lit cubes on screen sharing 4 materials, drawn instanced or with one call per cube.
//
//   ./build/bench/render_bench
// Reports the median frame time (ms) of the measured frames as `median_ms`, and the draw calls.
#include <benchmark/benchmark.h>
#include "engine/render/gl/gl_api.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/install_renderer.h"
#include "engine/render/gl/offscreen_context.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"

namespace {

engine::OffscreenContext* Context() {
    static std::string error;
    static std::unique_ptr<engine::OffscreenContext> context = engine::OffscreenContext::Create(error);
    if (!context) std::fprintf(stderr, "render_bench: no OpenGL context: %s\n", error.c_str());
    return context.get();
}

// Cubes on a grid that fills the view of a camera looking along +z.
void BuildScene(engine::World& world, int count) {
    auto* camera = world.CreateObject("Camera");
    camera->transform().SetPosition({0, 0, -40});
    camera->AddComponent<engine::Camera>();
    auto* sun = world.CreateObject("Sun");
    sun->transform().SetEulerAngles({40, -30, 0});
    sun->AddComponent<engine::DirectionalLight>();
    std::vector<engine::MaterialRef> materials = {
        engine::Material::Create({0.9f, 0.2f, 0.2f}), engine::Material::Create({0.2f, 0.4f, 0.9f}),
        engine::Material::Create({1.0f, 0.85f, 0.1f}), engine::Material::Create({0.6f, 0.25f, 0.85f})};
    // Columns and rows in the proportion of the screen; layers behind each other.
    const int layers = count >= 1000 ? 5 : 1;
    const int perLayer = (count + layers - 1) / layers;
    const int columns = std::max(1, static_cast<int>(std::sqrt(perLayer * 0.5625f)));
    const int rows = (perLayer + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        int layer = i / perLayer, k = i % perLayer;
        float x =
            (static_cast<float>(k % columns) / static_cast<float>(std::max(1, columns - 1)) - 0.5f) * 22;
        float y = (static_cast<float>(k / columns) / static_cast<float>(std::max(1, rows - 1)) - 0.5f) * 42;
        auto* go = world.CreateObject("Cube");
        go->transform().SetPosition({x, y, static_cast<float>(layer) * 3});
        go->transform().SetEulerAngles({static_cast<float>(i % 90), static_cast<float>(i % 45), 0});
        go->transform().SetLocalScale(engine::Vec3(0.4f));
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({materials[static_cast<size_t>(i) % 4]});
    }
}

void BM_RenderFrame(benchmark::State& state) {
    if (!Context()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    const bool instanced = state.range(1) != 0;
    engine::World world;
    world.AddSubsystem<engine::Graphics>(world, 540, 960);
    std::string error;
    engine::GlRenderer* renderer = engine::InstallRenderer(world, true, error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    renderer->SetInstancing(instanced);
    BuildScene(world, count);
    for (int i = 0; i < 3; ++i) world.RunFrame(1 / 60.f);  // uploads and caches
    glFinish();
    std::vector<double> frames;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        world.RunFrame(1 / 60.f);
        glFinish();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        frames.push_back(seconds);
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames.empty() ? 0 : frames[frames.size() / 2] * 1000;
    state.counters["draw_calls"] = renderer->lastFrame().drawCalls;
    state.counters["culled"] = renderer->lastFrame().renderersCulled;
}

BENCHMARK(BM_RenderFrame)
    ->ArgNames({"meshes", "instanced"})
    ->ArgsProduct({{100, 1000, 5000}, {1, 0}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
