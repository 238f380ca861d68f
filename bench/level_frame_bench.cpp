// Frame time of the shipped levels as a player sees them: the game scene played with the GL
// renderer at 540 x 960 (offscreen, under the machine's OpenGL: software Mesa here), each frame
// timed from the start of its update to the end of its drawing (`glFinish`).
//
//   ./build/bench/level_frame_bench                          every level
//   ./build/bench/level_frame_bench --benchmark_filter=/10   level 10 only
//
// Each level is put first (through a levels folder that shadows the first level's file) and
// played by one press and, on its first rope, a finger that pushes against the pull. The frames
// from the press to the end of the run (or 20 seconds of play) are timed. Reported: the median
// and the 90th percentile frame in milliseconds, the draw calls of the last frame
// and the triangles sent and pixels written per frame (means). Pixels written counts every
// fragment that passed the depth test (a pixel drawn over twice counts twice): under software GL
// it is the fill that was paid for, and unlike the time it does not follow the machine's load.
#include <benchmark/benchmark.h>
#include "engine/render/gl/gl_api.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runs.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/install_renderer.h"
#include "engine/render/gl/offscreen_context.h"
#include "engine/render/graphics.h"
#include "shipped_level_setup.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kPressFrame = 30;
constexpr int kMaxFrames = kPressFrame + 20 * 60;

engine::OffscreenContext* Context() {
    static std::string error;
    static std::unique_ptr<engine::OffscreenContext> context = engine::OffscreenContext::Create(error);
    if (!context) std::fprintf(stderr, "level_frame_bench: no OpenGL context: %s\n", error.c_str());
    return context.get();
}

app::Options OptionsFor(const fs::path& levels) {
    app::Options options = shipped_levels::GameSceneOptions(levels);
    options.screenWidth = 540;
    options.screenHeight = 960;
    return options;
}

bool RunEnded(const std::string& line) {
    const json l = json::parse(line, nullptr, false);
    return l.is_object() && l.value("event", "") == "state_enter" &&
           (l.value("state", "") == "RunnerWinGameState" || l.value("state", "") == "RunnerLoseGameState");
}

// One press; on the first rope a held finger that moves right on each frame the pull has tipped
// the runner right of balance. `rope` is that rope's rope_enter line (null: press only).
json Script(const json& rope) {
    json events = json::array({{{"frame", kPressFrame}, {"type", "down"}, {"x", 270}, {"y", 600}},
                               {{"frame", kPressFrame + 1}, {"type", "up"}}});
    if (rope.is_null()) return events;
    const int enter = rope.value("frame", 0);
    const double pullPerFrame = rope.value("pull", 0.0) / 60.0;
    const double push = rope.value("push", 0.0);
    int x = 40;
    events.push_back({{"frame", enter + 1}, {"type", "down"}, {"x", x}, {"y", 600}});
    double tilt = pullPerFrame;
    for (int f = enter + 2; f < enter + 6 * 60; ++f) {
        tilt += pullPerFrame;
        if (tilt > 0) {
            x += 2;
            events.push_back({{"frame", f}, {"type", "move"}, {"x", x}, {"y", 600}});
            tilt -= push;
        } else {
            tilt += push;
        }
    }
    events.push_back({{"frame", enter + 6 * 60}, {"type", "up"}});
    return events;
}

// The first rope_enter line of a press-only run, without drawing.
json FirstRope(const app::Options& options) {
    std::stringstream trace;
    auto world = shipped_levels::StartGameScene(options, Script(nullptr), trace);
    if (!world) return nullptr;
    std::string line;
    for (int frame = 1; frame <= kMaxFrames; ++frame) {
        world->RunFrame(1.0f / 60.0f);
        while (std::getline(trace, line)) {
            const json l = json::parse(line, nullptr, false);
            if (l.is_object() && l.value("event", "") == "rope_enter") return l;
            if (RunEnded(line)) return nullptr;
        }
        trace.clear();
    }
    return nullptr;
}

void BM_LevelFrame(benchmark::State& state) {
    if (!Context()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    // The game's debug and info lines would otherwise fill the report.
    const engine::log::ScopedSink quiet([](engine::log::Severity severity, std::string_view message) {
        if (severity >= engine::log::Severity::Warning)
            std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    });
    const int level = static_cast<int>(state.range(0));
    const app::Options options = OptionsFor(shipped_levels::LevelsFolderFor("br_frame_bench_level_", level));
    const json events = Script(FirstRope(options));
    std::vector<double> frames;
    int drawCalls = 0;
    double triangles = 0;  // summed over the timed frames
    double pixels = 0;     // summed over the timed frames
    for (auto _ : state) {
        std::stringstream trace;
        auto world = shipped_levels::StartGameScene(options, events, trace);
        if (!world) {
            state.SkipWithError("the level did not load");
            return;
        }
        std::string error;
        engine::GlRenderer* renderer = engine::InstallRenderer(*world, true, error);
        if (!renderer) {
            state.SkipWithError(error.c_str());
            return;
        }
        GLuint written = 0;
        glGenQueries(1, &written);
        double took = 0;
        bool ended = false;
        std::string line;
        for (int frame = 1; frame <= kMaxFrames && !ended; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            glBeginQuery(GL_SAMPLES_PASSED, written);
            world->RunFrame(1.0f / 60.0f);
            glEndQuery(GL_SAMPLES_PASSED);
            glFinish();
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (frame >= kPressFrame) {
                frames.push_back(seconds);
                took += seconds;
                triangles += renderer->lastFrame().trianglesDrawn;
                GLuint passed = 0;
                glGetQueryObjectuiv(written, GL_QUERY_RESULT, &passed);
                pixels += passed;
            }
            while (std::getline(trace, line)) ended = ended || RunEnded(line);
            trace.clear();
        }
        drawCalls = renderer->lastFrame().drawCalls;
        glDeleteQueries(1, &written);
        state.SetIterationTime(took);
    }
    std::sort(frames.begin(), frames.end());
    auto at = [&](double share) {
        return frames.empty() ? 0 : frames[static_cast<size_t>(share * (frames.size() - 1))];
    };
    state.counters["median_ms"] = at(0.5) * 1000;
    state.counters["p90_ms"] = at(0.9) * 1000;
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["draw_calls"] = drawCalls;
    state.counters["triangles"] = frames.empty() ? 0 : triangles / static_cast<double>(frames.size());
    state.counters["pixels"] = frames.empty() ? 0 : pixels / static_cast<double>(frames.size());
}

BENCHMARK(BM_LevelFrame)->DenseRange(1, 10)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
