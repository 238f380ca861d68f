// Speed of the shipped levels played headless, from the press that starts a run to the win, in
// the same World a `--headless` run builds. Each level is put first (through a levels folder that
// shadows the first level's file) and played by a script: one press, and on a rope, short drags
// against its pull so that the run is won. Reported: simulated seconds per wall second.
#include <benchmark/benchmark.h>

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
    int ropeFrame = -1;
    double attraction = 0;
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
            if (l["event"] == "rope_enter" && outcome.ropeFrame < 0) {
                outcome.ropeFrame = l["frame"];
                outcome.attraction = l["attraction"];
            }
            if (l["event"] == "state_enter" && l["state"] == "RunnerWinGameState")
                outcome.winFrame = l["frame"];
        }
        trace.clear();
    }
    return outcome;
}

json Script(const Outcome& untouched) {
    json events = json::array({{{"frame", kPressFrame}, {"type", "down"}, {"x", 270}, {"y", 600}},
                               {{"frame", kPressFrame + 1}, {"type", "up"}}});
    if (untouched.ropeFrame < 0 || untouched.attraction == 0) return events;
    const int every = std::clamp(static_cast<int>(12.0 / std::abs(untouched.attraction)), 4, 60);
    const int right = untouched.attraction > 0 ? 4 : -4;
    for (int f = untouched.ropeFrame + 2; f < untouched.ropeFrame + 360; f += every) {
        events.push_back({{"frame", f}, {"type", "down"}, {"x", 270}, {"y", 600}});
        events.push_back({{"frame", f + 1}, {"type", "move"}, {"x", 270 + right}, {"y", 600}});
        events.push_back({{"frame", f + 2}, {"type", "up"}});
    }
    return events;
}

void BM_LevelPressToWin(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    fs::path levels = LevelsFolderFor(level);
    Outcome untouched = Play(levels, Script({}));
    json events = Script(untouched);
    Outcome played;
    for (auto _ : state) played = Play(levels, events);
    if (played.winFrame < 0) {
        state.SkipWithError("the scripted run did not win the level");
        return;
    }
    const double simulated = (played.winFrame - kPressFrame) / 60.0;
    state.counters["simulated_s"] = simulated;
    state.counters["simulated_s_per_wall_s"] =
        benchmark::Counter(simulated, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LevelPressToWin)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
