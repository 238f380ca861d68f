// Every level of the game scene's level list, played headless with fixed scripts, writes exactly
// the trace recorded here (as a hash). Speed work on the engine leaves every trace byte for byte as
// it was; a change that means to alter the game updates the table (scripts/trace-hashes.sh prints
// it) and says why in its commit. The release and sanitizer builds run the same table, so passing
// in both shows that the two builds play alike.
//
// Each level is put first through a levels folder that shadows the first level's file, and played
// twice: one press and nothing more, and a press held while the finger sweeps left and right on a
// sine (steering into pickups, gates, plots and walls).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kFrames = 3600;
constexpr int kSteerUntil = 3000;

json PressOnly() {
    return json::array(
        {{{"frame", 30}, {"type", "down"}, {"x", 270}, {"y", 600}}, {{"frame", 31}, {"type", "up"}}});
}

json SineSteering() {
    json events = json::array({{{"frame", 30}, {"type", "down"}, {"x", 270}, {"y", 600}}});
    for (int f = 33; f < kSteerUntil; f += 3)
        events.push_back({{"frame", f},
                          {"type", "move"},
                          {"x", static_cast<int>(270 + 120 * std::sin(f / 90.0))},
                          {"y", 600}});
    events.push_back({{"frame", kSteerUntil}, {"type", "up"}});
    return events;
}

uint64_t Fnv1a(const std::string& bytes) {
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

enum class Script { Press, Steer };

const char* ScriptName(Script script) {
    return script == Script::Press ? "Press" : "Steer";
}

// The recorded hash of each level's trace under each script. Every level of the game scene's
// level list has both rows; `scripts/trace-hashes.sh` prints this table for the current build.
struct Recorded {
    const char* level;  // as the game scene's level list names it
    Script script;
    uint64_t traceHash;
};

// clang-format off
// BEGIN trace hashes
const Recorded kRecorded[] = {
    {"levels/level_1.template.json", Script::Press, 0x7388e893626d265full},
    {"levels/level_1.template.json", Script::Steer, 0xb64abb83823e5e45ull},
    {"levels/level_2.template.json", Script::Press, 0x6bcb5c52e45d825eull},
    {"levels/level_2.template.json", Script::Steer, 0x29c1577dac46c2e4ull},
    {"levels/level_3.template.json", Script::Press, 0xfadbe09ca1bb4dabull},
    {"levels/level_3.template.json", Script::Steer, 0xe1837f3f26778827ull},
    {"levels/level_4.template.json", Script::Press, 0x5e4dee7a5db7e877ull},
    {"levels/level_4.template.json", Script::Steer, 0x2a59c046b90376eeull},
    {"levels/level_5.template.json", Script::Press, 0x28eb6128e81efe94ull},
    {"levels/level_5.template.json", Script::Steer, 0x89734ab1cfadcd82ull},
    {"levels/level_6.template.json", Script::Press, 0x8d2f5aec1093689eull},
    {"levels/level_6.template.json", Script::Steer, 0xcc4cb39303722642ull},
    {"levels/level_7.template.json", Script::Press, 0x2436ce694903f3afull},
    {"levels/level_7.template.json", Script::Steer, 0x0c8373270f704e5cull},
    {"levels/level_8.template.json", Script::Press, 0x1577c660bbb3c7faull},
    {"levels/level_8.template.json", Script::Steer, 0xedc7eb4f7209dc0eull},
    {"levels/level_9.template.json", Script::Press, 0x206195af963184a6ull},
    {"levels/level_9.template.json", Script::Steer, 0xb7dd75992ef78ec9ull},
    {"levels/level_10.template.json", Script::Press, 0xd5c9e909e19ac69eull},
    {"levels/level_10.template.json", Script::Steer, 0xdd83585e8f4167deull},
};
// END trace hashes
// clang-format on

// The game scene's level list, in order.
std::vector<std::string> ShippedLevels() {
    std::ifstream in(fs::path(BR_SOURCE_DIR) / "assets/scenes/game.scene.json");
    const json scene = json::parse(in, nullptr, false);
    std::vector<std::string> levels;
    std::function<void(const json&)> visit = [&](const json& node) {
        if (node.is_object()) {
            if (node.value("type", "") == "LevelManager" && node.contains("levelPrefabs"))
                for (const json& level : node["levelPrefabs"]) levels.push_back(level.get<std::string>());
            for (const auto& [key, value] : node.items()) visit(value);
        } else if (node.is_array()) {
            for (const json& value : node) visit(value);
        }
    };
    visit(scene);
    return levels;
}

// "levels/level_10.template.json" -> "Level10".
std::string TestName(const std::string& level) {
    std::string stem = fs::path(level).filename().string();
    stem = stem.substr(0, stem.find('.'));
    std::string name;
    bool upper = true;
    for (char c : stem) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return name;
}

struct Row {
    std::string level;
    Script script;
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.level << " " << ScriptName(row.script);
}

std::vector<Row> Rows() {
    std::vector<Row> rows;
    for (const std::string& level : ShippedLevels())
        for (Script script : {Script::Press, Script::Steer}) rows.push_back({level, script});
    return rows;
}

const Recorded* FindRecorded(const Row& row) {
    for (const Recorded& r : kRecorded)
        if (row.level == r.level && row.script == r.script) return &r;
    return nullptr;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Plays `level` as the first level with `script`'s input in a process of its own; the trace's
// bytes, or a failure.
::testing::AssertionResult PlayLevel(const std::string& level, Script script, const std::string& runName,
                                     std::string& bytes) {
    // A folder of this process's own, and saved data of the run's own: other runs on the machine
    // (other checkouts' suites, tests that save progress) must neither remove its files nor start
    // it on a remembered level.
    fs::path dir =
        fs::path(::testing::TempDir()) / ("br_trace_stability-" + std::to_string(::getpid())) / runName;
    fs::remove_all(dir);
    fs::create_directories(dir / "levels");
    fs::copy_file(fs::path(BR_SOURCE_DIR) / "assets" / level, dir / "levels/level_1.template.json",
                  fs::copy_options::overwrite_existing);
    std::ofstream(dir / "input.json")
        << json{{"events", script == Script::Steer ? SineSteering() : PressOnly()}}.dump();
    const fs::path trace = dir / "trace.jsonl";
    // Straight into the game scene, as a player's run goes after any start-up screens.
    std::string command = "'" BR_EXECUTABLE "' --headless --scene '" BR_SOURCE_DIR
                          "/assets/scenes/game.scene.json' --levels '" +
                          dir.string() + "' --data-dir '" + (dir / "data").string() + "' --input '" +
                          (dir / "input.json").string() + "' --trace '" + trace.string() + "' --frames " +
                          std::to_string(kFrames) + " 2>'" + (dir / "stderr.txt").string() + "'";
    int status = std::system(command.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return ::testing::AssertionFailure() << command << " failed: " << ReadAll(dir / "stderr.txt");
    bytes = ReadAll(trace);
    if (bytes.empty()) return ::testing::AssertionFailure() << "empty trace " << trace;
    fs::remove_all(dir.parent_path());
    return ::testing::AssertionSuccess();
}

std::string Hex(uint64_t hash) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(hash));
    return text;
}

class TraceStability : public ::testing::TestWithParam<Row> {};

TEST_P(TraceStability, TheLevelWritesTheRecordedTrace) {
    const Row row = GetParam();
    std::string bytes;
    ASSERT_TRUE(PlayLevel(row.level, row.script, TestName(row.level) + ScriptName(row.script), bytes));
    const uint64_t hash = Fnv1a(bytes);
    // The table's row for this trace, read by scripts/trace-hashes.sh.
    std::printf("trace-hash:    {\"%s\", Script::%s, %sull},\n", row.level.c_str(), ScriptName(row.script),
                Hex(hash).c_str());
    const Recorded* recorded = FindRecorded(row);
    ASSERT_NE(recorded, nullptr) << row.level << " has no recorded " << ScriptName(row.script)
                                 << " trace: its trace hashes to " << Hex(hash)
                                 << " (scripts/trace-hashes.sh prints the table's rows)";
    EXPECT_EQ(hash, recorded->traceHash) << "the trace hashes to " << Hex(hash);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, TraceStability, ::testing::ValuesIn(Rows()), [](const auto& info) {
    return TestName(info.param.level) + ScriptName(info.param.script);
});

TEST(TraceTable, NamesOnlyLevelsOfTheGameScene) {
    const std::vector<std::string> shipped = ShippedLevels();
    ASSERT_FALSE(shipped.empty()) << "no level list found in the game scene";
    for (const Recorded& r : kRecorded)
        EXPECT_NE(std::find(shipped.begin(), shipped.end(), r.level), shipped.end())
            << r.level << " is in the table but not in the game scene's level list";
}

// The same game and input in two processes: the traces agree byte for byte. (The table above
// shows it too, across builds; this says where two runs part.)
TEST(TraceDeterminism, LevelThreeWithADragScriptIsTheSameInTwoProcesses) {
    const std::string level = "levels/level_3.template.json";
    std::string first, second;
    ASSERT_TRUE(PlayLevel(level, Script::Steer, "Determinism1", first));
    ASSERT_TRUE(PlayLevel(level, Script::Steer, "Determinism2", second));
    if (first == second) return;
    std::istringstream a(first), b(second);
    std::string lineA, lineB;
    int line = 1;
    while (std::getline(a, lineA) && std::getline(b, lineB) && lineA == lineB) ++line;
    ADD_FAILURE() << "the traces part at line " << line << ":\n  " << lineA << "\n  " << lineB;
}

}  // namespace
