// Speed of the shipped levels played headless, from the press that starts a run to the win, in
// the same World a `--headless` run builds. Each level is put first (through a levels folder that
// shadows the first level's file) and played once by the autoplay bot with its input recorded;
// the recording is then replayed without the bot, and only the frames from its first press to the
// win are timed, with the trace written (not parsed); the scene load, the frames before the press
// and the bot's own thinking are not. Reported: microseconds per frame and times real time (at 60
// frames per second), median of runs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/options.h"
#include "app/runs.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "shipped_level_setup.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kMaxFrames = 8000;

// The shipped levels are level_1 ... level_N in the assets' levels folder.
int CountShippedLevels() {
    const fs::path dir = fs::path(app::FindAssetsFolder(app::Options{})) / "levels";
    int n = 0;
    while (fs::exists(dir / ("level_" + std::to_string(n + 1) + ".template.json"))) ++n;
    return n;
}

struct Outcome {
    int winFrame = -1;
    json events;  // the bot's input, as an input script's events
};

bool IsWin(const std::string& line) {
    if (line.find("RunnerWinGameState") == std::string::npos) return false;
    json l = json::parse(line);
    return l["event"] == "state_enter" && l["state"] == "RunnerWinGameState";
}

// Plays the level with the bot until the win (or kMaxFrames), recording what it pressed.
Outcome PlayWithBot(const fs::path& levels) {
    app::Options options = shipped_levels::GameSceneOptions(levels);
    options.autoplay = true;
    auto world = std::make_unique<engine::World>();
    std::stringstream trace;
    world->trace().SetStream(&trace);
    Outcome outcome;
    if (!app::PrepareWorld(*world, options).empty()) return outcome;
    auto* input = world->Get<engine::Input>();
    input->StartRecording();
    if (!world->LoadSceneFileNow(app::StartScene(*world, options)).empty()) return outcome;
    std::string line;
    for (int frame = 1; frame <= kMaxFrames && outcome.winFrame < 0; ++frame) {
        world->RunFrame(1.0f / 60.0f);
        while (std::getline(trace, line))
            if (IsWin(line)) outcome.winFrame = frame;
        trace.clear();
    }
    outcome.events = engine::InputScript::ToJson(input->recorded())["events"];
    return outcome;
}

// Loads the level with `events`, runs the frames before the first press untimed, then times the
// frames from the press to `winFrame`. Returns wall seconds of the timed frames, or a negative number.
double TimePressToWin(const fs::path& levels, const json& events, int winFrame) {
    std::stringstream trace;
    auto world = shipped_levels::StartGameScene(shipped_levels::GameSceneOptions(levels), events, trace);
    if (!world) return -1;
    const int pressFrame = events.empty() ? 1 : events.front().value("frame", 1);
    int frame = 1;
    for (; frame < pressFrame; ++frame) world->RunFrame(1.0f / 60.0f);
    const auto start = std::chrono::steady_clock::now();
    for (; frame <= winFrame; ++frame) world->RunFrame(1.0f / 60.0f);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // The replay must win where the bot did, or the figure is of some other run.
    if (trace.str().find("RunnerWinGameState") == std::string::npos) return -2;
    return took.count();
}

void BM_LevelPressToWin(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    fs::path levels = shipped_levels::LevelsFolderFor("br_bench_level_", level);
    const Outcome played = PlayWithBot(levels);
    if (played.winFrame < 0 || played.events.empty()) {
        state.SkipWithError("the bot did not win the level");
        return;
    }
    const json& events = played.events;
    const int timedFrames = played.winFrame - events.front().value("frame", 1) + 1;
    double totalSeconds = 0;
    for (auto _ : state) {
        const double seconds = TimePressToWin(levels, events, played.winFrame);
        if (seconds < 0) {
            state.SkipWithError(seconds < -1 ? "the replayed input did not win" : "the level did not load");
            return;
        }
        state.SetIterationTime(seconds);
        totalSeconds += seconds;
    }
    state.counters["frames"] = timedFrames;
    const double perFrame = totalSeconds / (static_cast<double>(state.iterations()) * timedFrames);
    state.counters["us_per_frame"] = perFrame * 1e6;
    state.counters["x_real_time"] = (1.0 / 60.0) / perFrame;
}
BENCHMARK(BM_LevelPressToWin)
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (int level = 1; level <= CountShippedLevels(); ++level) b->Arg(level);
    })
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The game scene with the first shipped level built, as a headless run starts it: a new World
// with its subsystems, the scene file read and built, and its first frame (which starts the level).
void BM_LoadGameSceneWithFirstLevel(benchmark::State& state) {
    const app::Options options = shipped_levels::GameSceneOptions({});
    for (auto _ : state) {
        auto world = std::make_unique<engine::World>();
        if (!app::PrepareWorld(*world, options).empty() ||
            !world->LoadSceneFileNow(app::StartScene(*world, options)).empty()) {
            state.SkipWithError("the game scene did not load");
            return;
        }
        world->RunFrame(1.0f / 60.0f);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadGameSceneWithFirstLevel)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
