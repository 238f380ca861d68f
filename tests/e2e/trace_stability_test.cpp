// The shipped levels played headless with fixed scripts must write exactly the traces recorded
// here (as hashes). Speed work on the engine must leave every trace byte for byte as it was; a
// change that means to alter the game updates the table, and says why in its commit.
//
// Each level is put first through a levels folder that shadows the first level's file, and played
// twice: one press and nothing more, and a press held while the finger sweeps left and right on a
// sine (steering into pickups, gates, plots and walls).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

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

struct Row {
    const char* name;
    int level;
    bool steer;
    uint64_t traceHash;
};

class TraceStability : public ::testing::TestWithParam<Row> {};

TEST_P(TraceStability, TheLevelWritesTheRecordedTrace) {
    const Row row = GetParam();
    fs::path dir = fs::path(::testing::TempDir()) / "br_trace_stability" / row.name;
    fs::create_directories(dir / "levels");
    fs::copy_file(
        fs::path(BR_SOURCE_DIR) / "assets/levels" / ("level_" + std::to_string(row.level) + ".template.json"),
        dir / "levels/level_1.template.json", fs::copy_options::overwrite_existing);
    std::ofstream(dir / "input.json") << json{{"events", row.steer ? SineSteering() : PressOnly()}}.dump();
    const fs::path trace = dir / "trace.jsonl";
    // Straight into the game scene, as a player's run goes after any start-up screens.
    std::string command = "'" BR_EXECUTABLE "' --headless --scene '" BR_SOURCE_DIR
                          "/assets/scenes/game.scene.json' --levels '" +
                          dir.string() + "' --input '" + (dir / "input.json").string() + "' --trace '" +
                          trace.string() + "' --frames " + std::to_string(kFrames) + " 2>'" +
                          (dir / "stderr.txt").string() + "'";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::ifstream in(trace, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    char actual[32];
    std::snprintf(actual, sizeof actual, "0x%016llx", static_cast<unsigned long long>(Fnv1a(bytes)));
    EXPECT_EQ(Fnv1a(bytes), row.traceHash) << "trace " << trace << " hashes to " << actual;
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, TraceStability,
                         ::testing::Values(Row{"Level1Press", 1, false, 0x7388e893626d265full},
                                           Row{"Level1Steer", 1, true, 0xb64abb83823e5e45ull},
                                           Row{"Level2Press", 2, false, 0x6bcb5c52e45d825eull},
                                           Row{"Level2Steer", 2, true, 0x29c1577dac46c2e4ull},
                                           Row{"Level3Press", 3, false, 0xfadbe09ca1bb4dabull},
                                           Row{"Level3Steer", 3, true, 0xe1837f3f26778827ull}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
