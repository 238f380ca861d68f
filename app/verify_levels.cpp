/*
 * Plays the chosen levels in headless worlds and prints one verdict row for each. RunVerifyLevels
 * counts the levels, then hands a play function to PlayLevelsSideBySide, which returns outcomes
 * through a callback that prints and tallies them. Each level gets a bot run and, unless that run
 * reports an error, an idle run; both fill the same LevelOutcome but build their own World, so no
 * game state passes from one to the other.
 */
#include "app/verify_levels.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "app/autoplay/autoplay_driver.h"
#include "app/autoplay/track_view.h"
#include "app/level_jobs.h"
#include "app/processors.h"
#include "app/runs.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "game/flow/runner_gameflow_manager.h"
#include "modules/level/level_manager.h"
#include "modules/level/level_ranking.h"
#include "modules/scoring/score_manager.h"

namespace app {

namespace {

// The track a level should have: 45 to 90 seconds at the runner's 7 units a second.
constexpr float kShortestLevel = 300, kLongestLevel = 600;

// Longest a level may take: ten minutes of game time.
constexpr long kFrameLimit = 60L * 60 * 10;

// Searches scenes and their roots in order and returns the first match, or null. The result is a
// pointer into the world's objects, so callers keep the world alive while they use it.
template <class T>
T* FindInScene(engine::World& world) {
    for (engine::Scene* scene : world.loadedScenes())
        for (engine::GameObject* root : scene->GetRootGameObjects())
            if (auto* found = root->GetComponentInChildren<T>(true)) return found;
    return nullptr;
}

// The game scene: --scene when given, else the build list's scene named "game", else its first.
std::string GameScenePath(const engine::World& world) {
    const auto& scenes = world.buildScenes();
    if (scenes.empty()) return {};
    // A negative index means the name was not found; falling back to 0 is valid because an empty
    // list has already returned.
    int index = world.BuildIndexOf("game");
    return scenes[static_cast<size_t>(index >= 0 ? index : 0)];
}

// A world with the game scene loaded and nothing run yet; null with `error` set.
std::unique_ptr<engine::World> LoadGame(const Options& options, std::string& error) {
    auto world = std::make_unique<engine::World>();
    // PrepareWorld has to come first, since both ways of choosing the scene below read the build
    // list it sets up.
    if (error = PrepareWorld(*world, options); !error.empty()) return nullptr;
    std::string scene = options.scene.empty() ? GameScenePath(*world) : StartScene(*world, options);
    if (scene.empty()) {
        error = "no game scene in the build list";
        return nullptr;
    }
    if (error = world->LoadSceneFileNow(scene); !error.empty()) return nullptr;
    return world;
}

}  // namespace

int CountLevels(const Options& options, std::string& error) {
    auto world = LoadGame(options, error);
    if (!world) return -1;
    auto* levels = FindInScene<Quorvix::Modules::LevelManager>(*world);
    if (!levels) {
        error = "the game scene has no LevelManager";
        return -1;
    }
    return static_cast<int>(levels->LevelPrefabs().size());
}

// The bot run fills the score, stars and frame count, the idle run only idleWon; both write index
// and length. That split lets one outcome be passed through both calls without the second erasing
// the first. On failure only the error is set.
void PlayLevelHeadless(const Options& base, int index, bool bot, LevelOutcome& outcome) {
    Options options = base;
    options.headless = true;
    options.autoplay = bot;
    options.frames = -1;  // the bot plays one run and does not press on
    options.trace.clear();
    std::string error;
    auto world = LoadGame(options, error);
    if (!world) {
        outcome.error = error;
        return;
    }
    auto* flow = FindInScene<RunnerGameflowManager>(*world);
    auto* input = world->Get<engine::Input>();
    if (!flow || !input) {
        outcome.error = "the game scene has no runner gameflow manager";
        return;
    }
    // The starting level is chosen before the first RunFrame; the check after the loop confirms
    // that this level is the one that was played.
    flow->StartAtLevel(index);
    if (!bot) {
        // One press in the middle of the screen starts the run; then nothing.
        const double x = input->screenWidth() / 2.0, y = input->screenHeight() * 0.3;
        engine::Json press = {
            {"events",
             {{{"frame", 5}, {"type", "down"}, {"x", x}, {"y", y}}, {{"frame", 6}, {"type", "up"}}}}};
        std::string problem;
        if (auto script = engine::InputScript::Parse(press, problem)) input->SetScript(*script);
    }
    const float frameTime = static_cast<float>(options.frameTime);
    GamePhase phase = GamePhase::None;
    long frame = 0;
    // The limit counts frames: 36000 of them are ten minutes at 60 frames a second. Reaching it,
    // or a quit request, leaves the phase short of Win, so the run counts as lost. The break skips
    // the increment, so the count excludes the deciding frame.
    for (; frame < kFrameLimit && !world->QuitRequested(); ++frame) {
        world->RunFrame(frameTime);
        phase = ReadTrackView(*world, 0).phase;
        if (phase == GamePhase::Win || phase == GamePhase::Lose) break;
    }
    auto* levels = FindInScene<Quorvix::Modules::LevelManager>(*world);
    auto* level = levels ? levels->CurrentLevel() : nullptr;
    // Without this check a run that ended up on another level would be reported under the
    // requested index.
    if (!level || level->LevelIndex() != index) {
        outcome.error = "level " + std::to_string(index) + " did not load";
        return;
    }
    const bool won = phase == GamePhase::Win;
    outcome.index = index;
    outcome.length = flow->CurrentLevelLength();
    if (!bot) {
        outcome.idleWon = won;
        return;
    }
    outcome.botWon = won;
    outcome.botFrames = frame;
    auto* score = FindInScene<Quorvix::Modules::ScoreManager>(*world);
    outcome.botScore = score ? score->CurrentScore() : 0;
    // A level without a ranking keeps both star fields at 0 and prints "0/0". A lost run gets no
    // stars, whatever its score.
    if (auto* ranking = level->Ranking()) {
        outcome.starCount = static_cast<int>(ranking->RankingValues().size());
        outcome.stars = won ? ranking->GetRankIndexFromScore(outcome.botScore) : 0;
    }
}

// The first failing test decides the marker, so a level the bot loses is not also reported for its
// length. Index 0 is exempt from the idle test, and lengths of exactly 300 or 600 pass.
const char* LevelProblem(const LevelOutcome& outcome) {
    if (!outcome.botWon) return "  <- the bot cannot win it";
    if (outcome.index > 0 && outcome.idleWon) return "  <- can be won without playing";
    if (outcome.length < kShortestLevel) return "  <- shorter than 300 units";
    if (outcome.length > kLongestLevel) return "  <- longer than 600 units";
    return "";
}

int RunVerifyLevels(const Options& options) {
    std::string error;
    const int count = CountLevels(options, error);
    if (count < 0) {
        std::fprintf(stderr, "balance-runner: error: %s\n", error.c_str());
        return 2;
    }
    std::vector<int> levels;
    // Level numbers on the command line start at 1 and indices at 0, so --level 3 stores 2. Order
    // and duplicates are kept.
    for (int number : options.verifyOnly) {
        if (number > count) {
            std::fprintf(stderr, "balance-runner: error: --level %d: the game has %d level(s)\n", number,
                         count);
            return 2;
        }
        levels.push_back(number - 1);
    }
    if (levels.empty())
        for (int i = 0; i < count; ++i) levels.push_back(i);
    std::printf("%-6s %8s %6s %8s %6s %8s %11s\n", "level", "length", "bot", "score", "stars", "seconds",
                "do-nothing");
    int failures = 0;
    const int jobs = options.verifyJobs > 0 ? options.verifyJobs : UsableProcessors();
    // The argument is a position in `levels`, not a level index: with levels {3, 1}, play(0) plays
    // index 3.
    auto play = [&options, &levels](int nth) {
        const int index = levels[static_cast<size_t>(nth)];
        LevelOutcome outcome;
        outcome.index = index;
        PlayLevelHeadless(options, index, true, outcome);
        if (outcome.error.empty()) PlayLevelHeadless(options, index, false, outcome);
        return outcome;
    };
    size_t reported = 0;
    PlayLevelsSideBySide(static_cast<int>(levels.size()), jobs, play, [&](const LevelOutcome& played) {
        // Outcomes come in the order of `levels`; a child that died could not say which level it had.
        LevelOutcome outcome = played;
        // Advancing before the error branch returns keeps later outcomes matched to their levels
        // even after a failed one.
        outcome.index = levels[reported++];
        const int i = outcome.index;
        if (!outcome.error.empty()) {
            std::printf("%-6d %s\n", i + 1, ("error: " + outcome.error).c_str());
            ++failures;
            return;
        }
        const char* problem = LevelProblem(outcome);
        // An empty marker starts with the terminating zero and adds nothing; any other adds one,
        // so a level counts at most once.
        failures += *problem ? 1 : 0;
        // Seconds are game time, not wall time: 1800 frames at a frame time of 1/60 print as 30.0.
        std::printf("%-6d %8.1f %6s %8.0f %3d/%-2d %8.1f %11s%s\n", i + 1, outcome.length,
                    outcome.botWon ? "won" : "lost", outcome.botScore, outcome.stars, outcome.starCount,
                    outcome.botFrames * options.frameTime, outcome.idleWon ? "won" : "lost", problem);
        std::fflush(stdout);
    });
    std::printf("%d level(s), %d problem(s)\n", static_cast<int>(levels.size()), failures);
    return failures == 0 ? 0 : 1;
}

}  // namespace app
