// Speed of the shipped levels played headless, from the press that starts a run to the win, in
// the same World a `--headless` run builds. Each level is put first (through a levels folder that
// shadows the first level's file) and played by a script: one press, and on a rope, a drag
// against its pull so that the run is won. Only the frames from the press to the win are timed,
// with the trace written (not parsed); the scene load and the frames before the press are not.
// Reported: microseconds per frame and times real time (at 60 frames per second), median of runs.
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

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kPressFrame = 30;
constexpr int kMaxFrames = 8000;

fs::path LevelsFolderFor(int level) {
    fs::path dir = fs::temp_directory_path() / ("br_bench_level_" + std::to_string(level));
    fs::create_directories(dir / "levels");
    fs::copy_file(fs::path(app::FindAssetsFolder(app::Options{})) / "levels" /
                      ("level_" + std::to_string(level) + ".template.json"),
                  dir / "levels/level_1.template.json", fs::copy_options::overwrite_existing);
    return dir;
}

struct Outcome {
    int winFrame = -1;
    json ropeEnter;  // the first rope_enter line, when a rope was met
};

// Plays the level with `events` until the win (or kMaxFrames), reading the trace as it goes.
Outcome Play(const fs::path& levels, const json& events) {
    app::Options options;
    options.headless = true;
    options.levels = levels.string();
    // Straight into the game scene: the boot logos are not what is measured.
    options.scene = (fs::path(app::FindAssetsFolder(options)) / "scenes/game.scene.json").string();
    auto world = std::make_unique<engine::World>();
    std::stringstream trace;
    world->trace().SetStream(&trace);
    Outcome outcome;
    if (!app::PrepareWorld(*world, options).empty()) return outcome;
    std::string problem;
    auto script = engine::InputScript::Parse(json{{"events", events}}, problem);
    if (!script) return outcome;
    world->Get<engine::Input>()->SetScript(*script);
    if (!world->LoadSceneFileNow(app::StartScene(*world, options)).empty()) return outcome;
    std::string line;
    for (int frame = 1; frame <= kMaxFrames && outcome.winFrame < 0; ++frame) {
        world->RunFrame(1.0f / 60.0f);
        while (std::getline(trace, line)) {
            json l = json::parse(line);
            if (l["event"] == "rope_enter" && outcome.ropeEnter.is_null()) outcome.ropeEnter = l;
            if (l["event"] == "state_enter" && l["state"] == "RunnerWinGameState")
                outcome.winFrame = l["frame"];
        }
        trace.clear();
    }
    return outcome;
}

// One press; on a rope, a finger held from the rope's first frame that moves right by two pixels
// on each frame the pull has tipped the runner right of balance, as a balancing player does.
json Script(const Outcome& untouched) {
    json events = json::array({{{"frame", kPressFrame}, {"type", "down"}, {"x", 270}, {"y", 600}},
                               {{"frame", kPressFrame + 1}, {"type", "up"}}});
    if (untouched.ropeEnter.is_null()) return events;
    const int enter = untouched.ropeEnter.value("frame", 0);
    const double pullPerFrame = untouched.ropeEnter.value("pull", 0.0) / 60.0;
    const double push = untouched.ropeEnter.value("push", 0.0);
    constexpr int kRopeFrames = 6 * 60;
    int x = 40;
    events.push_back({{"frame", enter + 1}, {"type", "down"}, {"x", x}, {"y", 600}});
    double tilt = pullPerFrame;
    for (int f = enter + 2; f < enter + kRopeFrames; ++f) {
        tilt += pullPerFrame;
        if (tilt > 0) {
            x += 2;
            events.push_back({{"frame", f}, {"type", "move"}, {"x", x}, {"y", 600}});
            tilt -= push;
        } else {
            tilt += push;
        }
    }
    events.push_back({{"frame", enter + kRopeFrames}, {"type", "up"}});
    return events;
}

// Loads the level with `events`, runs the frames before the press untimed, then times the frames
// from the press to `winFrame`. Returns wall seconds of the timed frames, or a negative number.
double TimePressToWin(const fs::path& levels, const json& events, int winFrame) {
    app::Options options;
    options.headless = true;
    options.levels = levels.string();
    options.scene = (fs::path(app::FindAssetsFolder(options)) / "scenes/game.scene.json").string();
    auto world = std::make_unique<engine::World>();
    std::stringstream trace;
    world->trace().SetStream(&trace);
    if (!app::PrepareWorld(*world, options).empty()) return -1;
    std::string problem;
    auto script = engine::InputScript::Parse(json{{"events", events}}, problem);
    if (!script) return -1;
    world->Get<engine::Input>()->SetScript(*script);
    if (!world->LoadSceneFileNow(app::StartScene(*world, options)).empty()) return -1;
    int frame = 1;
    for (; frame < kPressFrame; ++frame) world->RunFrame(1.0f / 60.0f);
    const auto start = std::chrono::steady_clock::now();
    for (; frame <= winFrame; ++frame) world->RunFrame(1.0f / 60.0f);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    benchmark::DoNotOptimize(trace.tellp());
    return took.count();
}

void BM_LevelPressToWin(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    fs::path levels = LevelsFolderFor(level);
    Outcome untouched = Play(levels, Script({}));
    json events = Script(untouched);
    Outcome played = Play(levels, events);
    if (played.winFrame < 0) {
        state.SkipWithError("the scripted run did not win the level");
        return;
    }
    const int timedFrames = played.winFrame - kPressFrame + 1;
    double totalSeconds = 0;
    for (auto _ : state) {
        const double seconds = TimePressToWin(levels, events, played.winFrame);
        if (seconds < 0) {
            state.SkipWithError("the level did not load");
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
    ->DenseRange(1, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
