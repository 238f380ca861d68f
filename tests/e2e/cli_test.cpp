// The executable's command line: help, version, headless runs with a trace, and bad input.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>
#include "support/program_outcome.h"

namespace {

namespace fs = std::filesystem;

using e2e_support::Outcome;
using e2e_support::ReadText;

// RunProgram changes folder before it starts the program, so BR_FIXTURES_DIR has to be an absolute
// path for the result to be found.
std::string Fixture(const std::string& name) {
    return std::string(BR_FIXTURES_DIR) + "/core/cli/" + name;
}

// Runs balance-runner with the arguments (each quoted) in a scratch folder; `environment` goes
// before the command ("env -u DISPLAY", "timeout 20").
Outcome RunProgram(const std::vector<std::string>& args, const std::string& environment = "") {
    // One folder per test process: ctest runs the cases side by side.
    fs::path dir = fs::path(::testing::TempDir()) / ("br_cli_" + std::to_string(getpid()));
    // An existing folder is no error, so the runs of one process share it and each overwrites the
    // stderr.txt of the run before.
    fs::create_directories(dir);
    // The shell gets, for {"--version"} with "timeout 20", a line of the form cd 'dir' && timeout
    // 20 'program' '--version' 2>'dir/stderr.txt'. `environment` stays unquoted so that it splits
    // into words. An argument must not contain a single quote, which would end its quoting early.
    std::string command = "cd '" + dir.string() + "' && " + environment + " '" BR_EXECUTABLE "'";
    for (const std::string& a : args) command += " '" + a + "'";
    // popen hands back standard output alone, so standard error takes the way over a file, which
    // is read once the program has ended.
    command += " 2>'" + (dir / "stderr.txt").string() + "'";
    Outcome run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    // The pipe is read to its end before pclose; a program that writes more than the pipe holds
    // would otherwise wait for a reader.
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    int status = pclose(pipe);
    // pclose returns a wait status and not the exit code itself, so the code has to be unpacked.
    // An end by a signal becomes -1, which no test expects.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadText(dir / "stderr.txt");
    return run;
}

// Reads one JSON value per line. A malformed line makes parse throw, which GoogleTest reports as a
// failure of the running test. A file that cannot be opened gives an empty vector, so a caller has
// to check the content before it indexes.
std::vector<nlohmann::json> TraceLines(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(Cli, HelpAndVersion) {
    Outcome help = RunProgram({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* flag : {"--headless", "--scene", "--frames", "--trace", "--seed", "--frame-time"})
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
    Outcome version = RunProgram({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // rfind from position 0 can match only at the very start, which makes this a test for a
    // prefix; the version number after it is left open.
    EXPECT_EQ(version.out.rfind("balance-runner ", 0), 0u) << version.out;
}

TEST(Cli, AHeadlessRunWritesTheTrace) {
    fs::path trace = fs::path(::testing::TempDir()) / "br_cli_run.jsonl";
    // The path is the same in every test run, so a trace left by an earlier one could satisfy the
    // checks below without the program writing anything.
    fs::remove(trace);
    Outcome run = RunProgram(
        {"--headless", "--scene", Fixture("run.scene.json"), "--frames", "120", "--trace", trace.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto lines = TraceLines(trace);
    // This check is fatal because indexing an empty vector below would be undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0]["event"], "scene_loaded");
    EXPECT_EQ(lines[0]["scene"], "run");
    EXPECT_EQ(lines[0]["mode"], "single");
    EXPECT_EQ(lines[0]["frame"], 0);
    for (const auto& line : lines) {
        EXPECT_TRUE(line.contains("frame") && line.contains("time") && line.contains("event")) << line.dump();
        // The bound includes 120: the scene loads at frame 0, before the 120 frames that are asked
        // for.
        EXPECT_LE(line["frame"].get<int>(), 120);
    }
}

// The counterpart of the broken_level cases in kBadRuns, which end with exit code 2 because a
// level cannot be built.
TEST(Cli, ASceneWhoseLevelsAllBuildRuns) {
    Outcome run = RunProgram({"--headless", "--scene", Fixture("good_levels.scene.json"), "--frames", "3"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST(Cli, TheSameSeedGivesTheSameTrace) {
    // Each call writes a file of its own, so the second run cannot pass on what the first one
    // left. The whole text is compared, hence times and the order of events have to agree too.
    auto traceOf = [](const std::string& seed, const std::string& name) {
        fs::path trace = fs::path(::testing::TempDir()) / name;
        Outcome run = RunProgram({"--headless", "--scene", Fixture("run.scene.json"), "--frames", "30",
                                  "--seed", seed, "--trace", trace.string()});
        // A fatal ASSERT needs a function that returns void, and this lambda returns the text, so
        // the check is an EXPECT.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return ReadText(trace);
    };
    std::string a = traceOf("7", "br_seed_a.jsonl");
    // Two empty traces would compare equal as well, so the first has to hold something.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, traceOf("7", "br_seed_b.jsonl"));
}

TEST(Cli, ARunRefusedForItsInputLeavesAnExistingTraceAsItWas) {
    fs::path trace = fs::path(::testing::TempDir()) / "br_cli_kept.jsonl";
    fs::path input = fs::path(::testing::TempDir()) / "br_cli_broken_input.json";
    // The unnamed stream is closed at the end of the statement, so the text is in the file before
    // the program starts; the same goes for the input below.
    std::ofstream(trace) << "{\"frame\": 0, \"time\": 0, \"event\": \"earlier\"}\n";
    // The text breaks off inside the array, so it is no valid JSON.
    std::ofstream(input) << "{\"events\": [";
    Outcome run = RunProgram({"--headless", "--scene", Fixture("run.scene.json"), "--frames", "5", "--input",
                              input.string(), "--trace", trace.string()});
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("--input"), std::string::npos) << run.err;
    // The trace has to stay byte for byte the same, which fails if the program opens it for
    // writing, and so truncates it, before it has accepted the input.
    EXPECT_EQ(ReadText(trace), "{\"frame\": 0, \"time\": 0, \"event\": \"earlier\"}\n");
}

// The shipped game starts the way a phone game does: the boot logos, then the game scene.
TEST(Cli, ARunWithoutASceneStartsAtTheBootSceneAndReachesTheGame) {
    fs::path trace = fs::path(::testing::TempDir()) / "br_cli_boot.jsonl";
    fs::path input = fs::path(::testing::TempDir()) / "br_cli_boot.input.json";
    // Presses of two fingers during the logos skip nothing; a press on the middle of the
    // screen once the start panel is up starts the run.
    std::ofstream(input) << R"({"events": [{"frame": 30, "type": "down", "x": 270, "y": 600},
                                          {"frame": 31, "type": "down", "finger": 1, "x": 100, "y": 100},
                                          {"frame": 32, "type": "up"},
                                          {"frame": 33, "type": "up", "finger": 1},
                                          {"frame": 200, "type": "down", "x": 270, "y": 600},
                                          {"frame": 201, "type": "up"}]})";
    Outcome run =
        RunProgram({"--headless", "--input", input.string(), "--frames", "230", "--trace", trace.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> seen;
    // Reduces the trace to scene loads and state entries, each with its frame: build index 1
    // loaded at frame 120 becomes "scene_loaded:game#1@120". One comparison then covers kind,
    // order and timing, and an additional load or state fails it. Had the presses at frames 30 and
    // 31 cut the logos short, the game would appear before frame 120.
    for (const auto& line : TraceLines(trace)) {
        const std::string event = line["event"];
        if (event == "scene_loaded")
            seen.push_back(event + ":" + line["scene"].get<std::string>() + "#" +
                           std::to_string(line["buildIndex"].get<int>()) + "@" +
                           std::to_string(line["frame"].get<int>()));
        else if (event == "state_enter")
            seen.push_back(line["state"].get<std::string>() + "@" + std::to_string(line["frame"].get<int>()));
    }
    // The logos take 2 s (120 frames); the game scene loads at the end of frame 120.
    EXPECT_EQ(seen, (std::vector<std::string>{"scene_loaded:boot#0@0", "scene_loaded:game#1@120",
                                              "RunnerStartGameState@121", "RunnerPlayingGameState@200"}));
}

// The shipped game never leaves its game scene; --change-scene makes it change scene the way the
// game instance does, under the loading screen, by name or by build index.
TEST(Cli, ALaterSceneChangeGoesUnderTheLoadingScreen) {
    // The game scene has build index 1, so both spellings name the same scene and have to give the
    // same sequence.
    for (const char* scene : {"game", "1"}) {
        fs::path trace = fs::path(::testing::TempDir()) / (std::string("br_cli_change_") + scene + ".jsonl");
        // The request has the form FRAME:SCENE, here "200:game" and "200:1"; 300 frames leave room
        // for both fades after it.
        Outcome run = RunProgram({"--headless", "--frames", "300", "--change-scene",
                                  std::string("200:") + scene, "--trace", trace.string()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::vector<std::string> seen;
        for (const auto& line : TraceLines(trace)) {
            const std::string event = line["event"];
            // The prefix "loading_screen_" is 15 characters long, so substr(15) leaves "shown" or
            // "hidden".
            if (event == "scene_loaded")
                seen.push_back(line["scene"].get<std::string>() + "@" +
                               std::to_string(line["frame"].get<int>()));
            else if (event.rfind("loading_screen_", 0) == 0)
                seen.push_back(event.substr(15) + "@" + std::to_string(line["frame"].get<int>()));
        }
        // The boot scene loads the game directly; the later change fades the screen in over 0.35 s
        // (21 frames), loads, and fades it out again.
        ASSERT_EQ(seen.size(), 5u) << scene;
        EXPECT_EQ(seen[0], "boot@0");
        EXPECT_EQ(seen[1], "game@120");
        // The change is asked for at frame 200 and the fade-in takes 21 frames, which gives 221.
        EXPECT_EQ(seen[2], "shown@221") << scene;
        // The frames of the load and of the hiding are not fixed, so only the text up to the "@"
        // is compared: 5 characters for "game@" and 7 for "hidden@". The numbers behind it are
        // read out next.
        EXPECT_EQ(seen[3].substr(0, 5), "game@") << scene;
        EXPECT_EQ(seen[4].substr(0, 7), "hidden@") << scene;
        const int loaded = std::stoi(seen[3].substr(5)), hidden = std::stoi(seen[4].substr(7));
        // The load has to come after the screen is fully shown, so that the change of scene is
        // covered.
        EXPECT_GT(loaded, 221);
        EXPECT_GE(hidden - loaded, 21) << "the fade-out takes its whole time after the load";
    }
}

// A scene change to a scene the build list lacks, by name or by index, is one warning; the game
// stays in its scene and the run ends as it would have.
TEST(Cli, ASceneChangeToAnUnknownSceneIsOneWarningAndTheRunGoesOn) {
    // These indexes can be read as numbers and are merely absent from the build list, hence a
    // warning. One too large to represent, as in the change_scene_to_huge_index case, is an error
    // with exit code 2.
    for (const char* scene : {"nope", "-1", "99"}) {
        fs::path trace = fs::path(::testing::TempDir()) / "br_cli_change_unknown.jsonl";
        Outcome run = RunProgram({"--headless", "--frames", "300", "--change-scene",
                                  std::string("200:") + scene, "--trace", trace.string()});
        EXPECT_EQ(run.exitCode, 0) << scene << ": " << run.err;
        // Counting the line ends shows that the warning is the only thing on standard error.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(std::string("warning: --change-scene: frame 200")), std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find(scene), std::string::npos) << run.err;
        int loads = 0;
        // The comparison adds 1 for a scene load and 0 for any other event.
        for (const auto& line : TraceLines(trace)) loads += line["event"] == "scene_loaded";
        EXPECT_EQ(loads, 2) << scene << ": the boot scene and the game scene, nothing after";
    }
}

TEST(Cli, TheGameSceneNamedOnTheCommandLineStartsAtOnceWithItsShippedIndex) {
    fs::path trace = fs::path(::testing::TempDir()) / "br_cli_game.jsonl";
    Outcome run =
        RunProgram({"--headless", "--scene", std::string(BR_SOURCE_DIR) + "/assets/scenes/game.scene.json",
                    "--frames", "2", "--trace", trace.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto lines = TraceLines(trace);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0]["event"], "scene_loaded");
    EXPECT_EQ(lines[0]["scene"], "game");
    // The index is the scene's place in the build list and not the order of loading: the game is
    // the first scene loaded here and still has index 1.
    EXPECT_EQ(lines[0]["buildIndex"], 1);
    EXPECT_EQ(lines[0]["frame"], 0);
}

TEST(Cli, TheShippedScenesValidate) {
    const std::string scenes = std::string(BR_SOURCE_DIR) + "/assets/scenes/";
    // validate reports its findings on standard output and not on standard error, so both go into
    // the failure text.
    Outcome run = RunProgram({"validate", scenes + "boot.scene.json", scenes + "game.scene.json"});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    // Both scenes and every template they use are checked.
    EXPECT_NE(run.out.find(" file(s) checked, no problems"), std::string::npos) << run.out;
}

TEST(Cli, VerifyLevelsFindsEveryShippedLevelWinnableByTheBotAndLosableFromTheSecondOn) {
#if defined(__SANITIZE_ADDRESS__)
    // A sanitized build plays many times slower: the first level (which may be won idle) and the
    // second (which must not be) stand for the others, which the release build plays.
    Outcome run = RunProgram({"verify-levels", "--level", "1", "--level", "2"});
    // The line end before the digit and the space after it tie the match to the row of level 2; a
    // 2 inside another number does not match.
    EXPECT_NE(run.out.find("\n2 "), std::string::npos) << run.out;
#else
    Outcome run = RunProgram({"verify-levels"});
    EXPECT_NE(run.out.find("\n10 "), std::string::npos) << "at least ten levels:\n" << run.out;
#endif
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    // The summary alone would not show that a given level was played, which is why the row is
    // looked for as well.
    EXPECT_NE(run.out.find(" level(s), 0 problem(s)"), std::string::npos) << run.out;
    // "<-" introduces the remark on a row with a problem, as the short level in the next test
    // shows.
    EXPECT_EQ(run.out.find("<-"), std::string::npos) << run.out;
}

TEST(Cli, VerifyLevelsPlaysOnlyTheLevelsNamedAndReportsATrackOutOfItsLength) {
    // The first level replaced by one of 60 units, which the bot wins and which may be won idle.
    Outcome run =
        RunProgram({"verify-levels", "--level", "1", "--jobs", "1", "--levels", Fixture("short_level")});
    // Exit code 1 means that the check ran and found a problem; input that cannot be used gives 2,
    // as in kBadRuns.
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    // A row starts with the level's number in a column six wide.
    EXPECT_NE(run.out.find("\n1          60.0    won"), std::string::npos) << run.out;
    // The bot wins this level, so its length of 60 units, below the required 300, is the one
    // problem counted.
    EXPECT_NE(run.out.find("<- shorter than 300 units"), std::string::npos) << run.out;
    // Level 2 must have no row, since --level 1 restricts the check to the first.
    EXPECT_EQ(run.out.find("\n2     "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n1 level(s), 1 problem(s)"), std::string::npos) << run.out;
}

// The accepted counterpart of the unknown_finger and end_without_start cases, in which the script
// is refused.
TEST(Cli, AScriptCanTouchWithSeveralFingers) {
    Outcome run = RunProgram(
        {"--headless", "--scene", Fixture("run.scene.json"), "--input", Fixture("two_fingers.input.json")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

struct BadRun {
    // Becomes the last part of the test's name, so it must be unique in kBadRuns and consist of
    // letters, digits and underscores.
    const char* what;
    std::vector<std::string> args;
    std::vector<std::string> expected;  // parts of the one error line, in order
};

// Adds nothing to the base: the class ties the test below to its parameter, one BadRun per test.
class CliBadInput : public ::testing::TestWithParam<BadRun> {};

TEST_P(CliBadInput, GivesOneErrorLineAndExitCode2) {
    const BadRun& bad = GetParam();
    Outcome run = RunProgram(bad.args);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    // Has to come first: with no text, find gives npos and size() - 1 wraps round to the same
    // value, so the one-line check would hold.
    ASSERT_FALSE(run.err.empty());
    // The first line end is also the last character, so there is exactly one line and it is
    // complete.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_EQ(run.err.rfind("balance-runner: error: ", 0), 0u) << run.err;
    size_t at = 0;
    // Each search starts one character after the beginning of the previous match, which enforces
    // the order of the parts. In bad_frames, "'many'" therefore has to come after "--frames". A
    // part that is missing leaves `at` where it was, so the later ones are still looked for and
    // reported on their own.
    for (const std::string& part : bad.expected) {
        size_t found = run.err.find(part, at);
        EXPECT_NE(found, std::string::npos) << "missing \"" << part << "\" in: " << run.err;
        if (found != std::string::npos) at = found + 1;
    }
}

// The frame limit ends the run even if the broken scene is accepted by mistake; the test then
// fails on the exit code instead of hanging.
std::vector<std::string> Scene(const std::string& file) {
    return {"--headless", "--scene", Fixture(file), "--frames", "5"};
}

// Expected texts with a doubled backslash, such as 'bad\\nkey', stand for a visible backslash and
// n in the message: control characters from a file have to be escaped, or they would split the
// error line. no_such_level relies on the game having ten levels, so adding one means changing
// that case. trace_to_full_disk uses the Linux device /dev/full, which can be opened but fails
// each write for lack of space.
const BadRun kBadRuns[] = {
    {"unknown_flag", {"--headless", "--bogus"}, {"--bogus"}},
    {"bad_frames", {"--headless", "--frames", "many"}, {"--frames", "'many'"}},
    {"zero_jobs", {"verify-levels", "--jobs", "0"}, {"--jobs", "'0'"}},
    {"no_such_level", {"verify-levels", "--level", "11"}, {"--level 11", "the game has 10 level(s)"}},
    {"bad_seed", {"--headless", "--seed", "x"}, {"--seed"}},
    {"negative_seed", {"--headless", "--seed", "-1"}, {"--seed", "'-1'"}},
    {"nan_frame_time", {"--headless", "--frame-time", "nan"}, {"--frame-time", "'nan'"}},
    {"infinite_frame_time", {"--headless", "--frame-time", "inf"}, {"--frame-time", "'inf'"}},
    {"zero_frame_time", {"--headless", "--frame-time", "0"}, {"--frame-time", "'0'"}},
    {"missing_file", Scene("nowhere.scene.json"), {"nowhere.scene.json", "cannot be read"}},
    {"malformed", Scene("malformed.scene.json"), {"malformed.scene.json: invalid JSON at line 2, column 16"}},
    {"unknown_type",
     Scene("unknown_type.scene.json"),
     {"unknown_type.scene.json: object 'Root/Child'", "unknown component type 'NoSuchComponent'"}},
    {"unknown_field",
     Scene("unknown_field.scene.json"),
     {"object 'Eye', component 'Camera'", "unknown field 'fieldOfVeiw'"}},
    {"wrong_kind",
     Scene("wrong_kind.scene.json"),
     {"object 'Eye', component 'Camera', field 'fieldOfView'", "expected a number"}},
    {"missing_id",
     Scene("missing_id.scene.json"),
     {"object 'Runner', component 'SplineFollower', field 'spline'", "'ghost'"}},
    {"template_cycle",
     Scene("template_cycle.scene.json"),
     {"in a loop", "loop_a.template.json -> loop_b.template.json"}},
    {"climbs_out", Scene("climbs_out.scene.json"), {"object 'Sneaky'", "leaves the assets folder"}},
    {"too_deep", Scene("too_deep.scene.json"), {"nested more than 100 deep"}},
    {"level_of_wrong_kind",
     Scene("broken_level_wrong_kind.scene.json"),
     {"level 1 cannot be built", "wrong_kind.level.json", "levelIndex"}},
    {"level_of_unknown_type",
     Scene("broken_level_unknown_type.scene.json"),
     {"level 1 cannot be built", "unknown_type.level.json", "NoSuchGate"}},
    {"level_with_missing_reference",
     Scene("broken_level_missing_id.scene.json"),
     {"level 1 cannot be built", "missing_id.level.json", "trackSplines"}},
    {"level_leaving_the_assets",
     Scene("broken_level_climbs_out.scene.json"),
     {"level 1 cannot be built", "climbs_out.level.json", "leaves the assets folder"}},
    {"level_without_level",
     Scene("broken_level_no_level.scene.json"),
     {"level 1 cannot be built", "no_level.level.json", "no Level component"}},
    {"unknown_finger",
     {"--headless", "--scene", Fixture("run.scene.json"), "--input", Fixture("unknown_finger.input.json")},
     {"unknown_finger.input.json", "event 1", "\"finger\" must be a whole number from 0 to 9"}},
    {"end_without_start",
     {"--headless", "--scene", Fixture("run.scene.json"), "--input", Fixture("end_without_start.input.json")},
     {"end_without_start.input.json", "event 1 (frame 5)", "finger 2 is not down"}},
    {"number_overflow",
     Scene("overflow.scene.json"),
     {"overflow.scene.json", "number overflow parsing '1e400'"}},
    {"overflow_in_template",
     Scene("overflow_template.scene.json"),
     {"overflow.template.json", "number overflow"}},
    {"overflow_in_material",
     Scene("overflow_material.scene.json"),
     {"overflow.material.json", "number overflow"}},
    {"overflow_in_input",
     {"--headless", "--scene", Fixture("run.scene.json"), "--input", Fixture("overflow.input.json")},
     {"--input", "number overflow"}},
    {"control_key", Scene("control_key.scene.json"), {"object 'Odd'", "unknown key 'bad\\nkey'"}},
    {"control_type", Scene("control_type.scene.json"), {"unknown component type 'Evil\\u001b[2J'"}},
    {"control_name", Scene("control_name.scene.json"), {"object 'Line\\nBreak'", "'fieldOfVeiw'"}},
    {"level_that_spawns_itself",
     {"--headless", "--scene", BR_SOURCE_DIR "/assets/scenes/game.scene.json", "--levels",
      Fixture("self_level"), "--frames", "5"},
     {"levels/level_1.template.json", "in a loop", "level_1.template.json -> levels/level_1.template.json"}},
    {"change_scene_without_frame",
     {"--headless", "--change-scene", "game"},
     {"--change-scene", "FRAME:SCENE", "'game'"}},
    {"change_scene_to_huge_index",
     {"--headless", "--change-scene", "200:99999999999999999999"},
     {"--change-scene", "build index 99999999999999999999 is out of range"}},
    {"change_scene_at_frame_0",
     {"--headless", "--change-scene", "0:game"},
     {"--change-scene", "from 1", "'0'"}},
    {"scene_is_a_folder", {"--headless", "--scene", Fixture("")}, {"cannot be read", "folder"}},
    {"trace_to_full_disk",
     {"--headless", "--scene", Fixture("run.scene.json"), "--frames", "200", "--trace", "/dev/full"},
     {"--trace", "'/dev/full'", "failed"}},
};

// Names each test after its `what`, for example
// Cases/CliBadInput.GivesOneErrorLineAndExitCode2/bad_seed; without this function the tests would
// be numbered, and a new row in the middle would shift the numbers.
INSTANTIATE_TEST_SUITE_P(Cases, CliBadInput, ::testing::ValuesIn(kBadRuns),
                         [](const ::testing::TestParamInfo<BadRun>& info) {
                             return std::string(info.param.what);
                         });

// A pipe given as a data file is refused at once instead of waiting for a writer.
TEST(Cli, APipeIsRefusedWithoutBlocking) {
    fs::path pipe =
        fs::path(::testing::TempDir()) / ("br_cli_pipe_" + std::to_string(getpid()) + ".scene.json");
    // mkfifo fails when the path exists, and an earlier process with the same id may have left
    // one.
    fs::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Opening a pipe to read it normally waits for a writer, and there is none here. Should the
    // program hang, timeout ends it after 60 seconds with exit code 124, and the check for 2
    // fails.
    Outcome run = RunProgram({"--headless", "--scene", pipe.string(), "--frames", "5"}, "timeout 60");
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
    // The same refusal comes out differently here: validate lists it as a finding on standard
    // output and exits 1, while a run fails with 2 on standard error.
    Outcome check = RunProgram({"validate", pipe.string()}, "timeout 60");
    EXPECT_EQ(check.exitCode, 1) << check.out;
    EXPECT_NE(check.out.find("not a regular file"), std::string::npos) << check.out;
    fs::remove(pipe);
}

// A preferences file the game cannot use never stops the start: it is moved aside with a warning.
TEST(Cli, BadPreferencesAreMovedAsideAndTheGameStarts) {
    fs::path data = fs::path(::testing::TempDir()) / ("br_cli_prefs_" + std::to_string(getpid()));
    // A preferences.json.bad from an earlier process with the same id would satisfy the check for
    // the moved file.
    fs::remove_all(data);
    // Opening a stream does not create folders, so the data folder has to exist before the file is
    // written.
    fs::create_directories(data);
    // 1e400 is correct JSON but exceeds the largest double, about 1.8e308, so the file fails on
    // its value and not on its syntax.
    std::ofstream(data / "preferences.json") << R"({"best": 1e400})";
    Outcome run = RunProgram({"--headless", "--data-dir", data.string(), "--frames", "5"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("number overflow"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // The bad file keeps its content under the new name, and the start goes on without it.
    EXPECT_TRUE(fs::exists(data / "preferences.json.bad"));
    fs::remove_all(data);
}

// Each problem of a file given to validate is one line naming the file; the command exits 1.
TEST(Cli, ValidateReportsHostileFilesOnOneLine) {
    // Each pair gives a fixture and a part of its problem line. The same files are refused by a
    // run in kBadRuns, where the template and the material are reached through a scene; here they
    // are checked directly.
    const std::pair<const char*, const char*> cases[] = {
        {"overflow.scene.json", "number overflow"},
        {"overflow.template.json", "number overflow"},
        {"overflow.material.json", "number overflow"},
        {"control_key.scene.json", "bad\\nkey"},
    };
    for (const auto& [file, problem] : cases) {
        Outcome run = RunProgram({"validate", Fixture(file)});
        EXPECT_EQ(run.exitCode, 1) << file << ": " << run.out << run.err;
        // Empty output would pass this check, as both sides are then npos, but the two searches
        // below would fail.
        EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << "one line: " << run.out;
        EXPECT_NE(run.out.find(file), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(problem), std::string::npos) << run.out;
    }
}

// Without a display the windowed game does not fall back to an invisible window: it says so.
TEST(Cli, TheWindowWithoutADisplayExits2) {
    // The variables are removed for the child process alone, so the test also works on a desktop.
    // SDL_VIDEODRIVER goes too, because it could select a driver that needs no display. The
    // timeout ends the program if a window opens after all.
    Outcome run =
        RunProgram({"--frames", "5"}, "timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
    // The message has to name the option that runs the game without a display.
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
}

}  // namespace
