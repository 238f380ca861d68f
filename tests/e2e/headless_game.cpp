#include "e2e/headless_game.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace e2e {

namespace fs = std::filesystem;

namespace {
fs::path ProcessScratchRoot() {
    return fs::path(::testing::TempDir()) / ("br_game-" + std::to_string(::getpid()));
}

// A process's runs are kept for a look only when one of its tests failed; otherwise every suite
// run would leave its games' folders behind for good.
void RemoveProcessScratchUnlessFailed() {
    if (!::testing::UnitTest::GetInstance()->Passed()) return;
    std::error_code ignored;
    fs::remove_all(ProcessScratchRoot(), ignored);
}

fs::path Scratch(const std::string& name) {
    // Tests run in parallel processes, several share run names (a fixture's set-up runs in each
    // of its tests), and other checkouts on the machine run the same tests at once: each test of
    // each process gets its own folder.
    static const bool cleanupRegistered = std::atexit(RemoveProcessScratchUnlessFailed) == 0;
    (void)cleanupRegistered;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = ProcessScratchRoot() /
                   (test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("none")) /
                   name;
    fs::create_directories(dir);
    return dir;
}
}  // namespace

GameRun Play(const std::string& name, const json& events, int frames, const std::string& extraArguments) {
    fs::path dir = Scratch(name);
    fs::path input = dir / "input.json";
    fs::path trace = dir / "trace.jsonl";
    std::ofstream(input) << json{{"events", events}}.dump();
    int last = 0;
    for (const json& e : events) last = std::max(last, e.at("frame").get<int>());
    if (frames < 0) frames = last + kTailFrames;
    // Straight into the game scene (the boot logos come first otherwise), so frame numbers count
    // from the game's first frame, unless the test names a scene. Saved data goes to the run's own
    // folder unless the test names one.
    auto given = [&](const char* option) { return extraArguments.find(option) != std::string::npos; };
    std::string scene =
        given("--scene") ? std::string() : " --scene '" BR_SOURCE_DIR "/assets/scenes/game.scene.json'";
    std::string dataDir =
        given("--data-dir") ? std::string() : " --data-dir '" + (dir / "data").string() + "'";
    // A trace left by an earlier run must not be read as this one's, nor its saved data (the
    // progress it remembered) change where this one starts.
    std::error_code ec;
    fs::remove(trace, ec);
    if (!given("--data-dir")) fs::remove_all(dir / "data", ec);
    std::string command = "'" BR_EXECUTABLE "' --headless" + scene + " --input '" + input.string() +
                          "' --trace '" + trace.string() + "' --frames " + std::to_string(frames) + dataDir +
                          " --log-file '" + (dir / "log.txt").string() + "' " + extraArguments + " 2>'" +
                          (dir / "stderr.txt").string() + "'";
    GameRun run;
    int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(trace);
    std::string line;
    while (std::getline(in, line)) run.trace.push_back(json::parse(line));
    return run;
}

std::string RunFolder(const std::string& name) {
    return Scratch(name).string();
}

std::string ShippedLevelFirst(const std::string& name, int level) {
    fs::path dir = Scratch(name) / "levels_first";
    fs::create_directories(dir / "levels");
    fs::copy_file(
        fs::path(BR_SOURCE_DIR) / "assets/levels" / ("level_" + std::to_string(level) + ".template.json"),
        dir / "levels/level_1.template.json", fs::copy_options::overwrite_existing);
    return "--levels '" + dir.string() + "'";
}

json Press(int frame, int x, int y) {
    return json::array(
        {{{"frame", frame}, {"type", "down"}, {"x", x}, {"y", y}}, {{"frame", frame + 1}, {"type", "up"}}});
}

json Drag(int frame, int fromX, int toX, int moveFrames) {
    json events = json::array();
    events.push_back({{"frame", frame}, {"type", "down"}, {"x", fromX}, {"y", kScreenMiddleY}});
    for (int i = 1; i <= moveFrames; ++i)
        events.push_back({{"frame", frame + i},
                          {"type", "move"},
                          {"x", fromX + (toX - fromX) * i / moveFrames},
                          {"y", kScreenMiddleY}});
    events.push_back({{"frame", frame + moveFrames + 2}, {"type", "up"}});
    return events;
}

void Append(json& events, const json& more) {
    for (const json& e : more) events.push_back(e);
}

std::vector<std::string> StatesEntered(const GameRun& run) {
    std::vector<std::string> states;
    for (const json& l : run.trace)
        if (l.at("event") == "state_enter") states.push_back(l.at("state"));
    return states;
}

std::vector<int> LevelsLoaded(const GameRun& run) {
    std::vector<int> indices;
    for (const json& l : run.trace)
        if (l.at("event") == "level_loaded") indices.push_back(l.at("index"));
    return indices;
}

std::optional<int> FirstFrame(const GameRun& run, const std::string& event, int from,
                              const std::string& state) {
    for (const json& l : run.trace) {
        if (l.at("event") != event || l.at("frame").get<int>() < from) continue;
        if (!state.empty() && l.value("state", "") != state) continue;
        return l.at("frame").get<int>();
    }
    return std::nullopt;
}

std::optional<json> FirstLine(const GameRun& run, const std::string& event, int from) {
    for (const json& l : run.trace)
        if (l.at("event") == event && l.at("frame").get<int>() >= from) return l;
    return std::nullopt;
}

std::vector<json> Lines(const GameRun& run, const std::string& event, int from, int to) {
    std::vector<json> lines;
    for (const json& l : run.trace) {
        const int frame = l.at("frame");
        if (l.at("event") == event && frame >= from && frame < to) lines.push_back(l);
    }
    return lines;
}

json DragAgainstTheTilt(const json& ropeEnter, int frames) {
    const int enter = ropeEnter.at("frame");
    const double pullPerFrame = ropeEnter.at("pull").get<double>() / 60.0;
    const double push = ropeEnter.at("push").get<double>();
    json events = json::array();
    int x = 40;
    events.push_back({{"frame", enter + 1}, {"type", "down"}, {"x", x}, {"y", kScreenMiddleY}});
    double tilt = pullPerFrame;  // the physics step of the press's frame
    for (int f = enter + 2; f < enter + frames; ++f) {
        tilt += pullPerFrame;
        if (tilt > 0) {
            x += 2;
            events.push_back({{"frame", f}, {"type", "move"}, {"x", x}, {"y", kScreenMiddleY}});
            tilt -= push;
        } else {
            tilt += push;
        }
    }
    events.push_back({{"frame", enter + frames}, {"type", "up"}});
    return events;
}

}  // namespace e2e
