// A long session of the shipped game played by a simple bot through wins, losses and retries:
// after each level the live components come back to what that level started with, and resident
// memory stays flat after the first rounds. BR_SOAK_FRAMES makes it longer (scripts/soak.sh).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runs.h"
#include "e2e/headless_game.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace {

using engine::ContactAction;
using engine::ContactSource;
using engine::Vec2;

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Presses the button of whatever panel is shown, and nothing while a level is played: the first
// level is won that way, the rope of the second is fallen from.
struct Bot {
    std::string state;
    long stateFrame = 0;
    int level = -1;
    bool pressed = false;

    void Watch(const engine::Json& line) {
        const std::string event = line.value("event", "");
        if (event == "state_enter") {
            state = line.value("state", "");
            stateFrame = line.value("frame", 0L);
            pressed = false;
        } else if (event == "level_loaded" || event == "level_reloaded") {
            level = line.value("index", -1);
        }
    }
    void Act(engine::Input& input, long frame) {
        if (pressed || frame < stateFrame + e2e::kPanelSettleFrames) return;
        Vec2 at;
        if (state == "RunnerStartGameState")
            at = Vec2(e2e::kScreenMiddleX, e2e::kScreenMiddleY);
        else if (state == "RunnerWinGameState")
            at = Vec2(e2e::kWinNextX, e2e::kWinNextY);
        else if (state == "RunnerLoseGameState")
            at = Vec2(e2e::kLoseRetryX, e2e::kLoseRetryY);
        else
            return;
        input.PushContact(ContactAction::Down, ContactSource::Mouse(), at);
        input.PushContact(ContactAction::Up, ContactSource::Mouse(), at);
        pressed = true;
    }
};

TEST(Soak, LevelsComeBackToTheirLiveComponentsAndMemoryStaysFlat) {
    const long frames = std::getenv("BR_SOAK_FRAMES") ? std::atol(std::getenv("BR_SOAK_FRAMES")) : 12000;
    engine::log::ScopedSink quiet([](engine::log::Severity, std::string_view) {});
    auto data = std::filesystem::path(::testing::TempDir()) / ("br_soak_" + std::to_string(::getpid()));
    app::Options options;
    options.headless = true;
    options.dataDir = data.string();
    auto world = std::make_unique<engine::World>();
    ASSERT_EQ(app::PrepareWorld(*world, options), "");
    Bot bot;
    world->trace().SetCallback([&](const engine::Json& line) { bot.Watch(line); });
    ASSERT_EQ(world->LoadSceneFileNow(world->buildScenes().front()), "");
    auto* input = world->Get<engine::Input>();
    ASSERT_NE(input, nullptr);

    std::map<int, size_t> liveAtStart;  // level index -> live components when its start panel shows
    std::map<int, int> visits;          // level index -> starts seen
    std::vector<long> memory;           // resident KiB at each start panel
    int wins = 0, losses = 0, starts = 0;
    std::string lastState;
    for (long frame = 1; frame <= frames && !world->QuitRequested(); ++frame) {
        bot.Act(*input, frame);
        world->RunFrame(1.0f / 60.0f);
        if (bot.state == lastState) continue;
        lastState = bot.state;
        if (bot.state == "RunnerWinGameState") ++wins;
        if (bot.state == "RunnerLoseGameState") ++losses;
        if (bot.state != "RunnerStartGameState") continue;
        ++starts;
        memory.push_back(ResidentKiB());
        size_t live = world->LiveComponentCount();
        // The first run of a level fills the pools of its passing effects (paint drops, score
        // labels), whose waiting copies stay; from its second start on the count must not move.
        if (++visits[bot.level] < 2) continue;
        auto [first, inserted] = liveAtStart.emplace(bot.level, live);
        EXPECT_EQ(live, first->second) << "level " << bot.level << " at frame " << frame << " (start "
                                       << starts << ") does not come back to its live components";
    }
    EXPECT_EQ(world->firstDataError(), "");
    EXPECT_GE(wins, 1);
    EXPECT_GE(losses, 1);
    EXPECT_GE(starts, 3) << "a start, and a start after a win and after a loss";
    std::string samples;
    for (long m : memory) samples += std::to_string(m) + " ";
    std::printf("soak: %ld frames, %d wins, %d losses, resident KiB at each start: %s\n", frames, wins,
                losses, samples.c_str());
    RecordProperty("resident_kib_at_starts", samples);
    // After two rounds caches and pools are warm; a leak of a level's objects would grow on.
    if (memory.size() >= 4) {
        long low = *std::min_element(memory.begin() + 2, memory.end());
        long high = *std::max_element(memory.begin() + 2, memory.end());
        EXPECT_LT(high - low, 24 * 1024) << "resident memory grew after warm-up: " << samples;
    }
    world.reset();
    std::filesystem::remove_all(data);
}

}  // namespace
