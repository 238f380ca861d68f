#include "app/runs.h"
#include "app/development_providers.h"
#include "app/scene_changes.h"

#include <unistd.h>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <set>

#include "app/autoplay/autoplay_driver.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/data/json_text.h"
#include "engine/data/loader.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/prefs/atomic_file.h"
#include "engine/render/gl/screenshot.h"
#include "engine/setup/display_services.h"
#include "engine/setup/standard_subsystems.h"

namespace app {

namespace fs = std::filesystem;

namespace {
// Longest headless bot run without --frames: far past any level's length.
constexpr long kAutoplayFrameLimit = 60L * 60 * 10;

fs::path ExecutableFolder() {
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0) return {};
    buffer[n] = 0;
    return fs::path(buffer).parent_path();
}

// The game's scenes, in build order, from assets/build.json when it exists.
std::vector<std::string> ShippedScenes(const fs::path& assets) {
    std::vector<std::string> scenes;
    std::error_code ec;
    if (!fs::exists(assets / "build.json", ec)) return scenes;
    try {
        auto j =
            engine::ParseJson(engine::ReadFileText(assets / "build.json"), (assets / "build.json").string());
        for (const auto& s : j.at("scenes")) scenes.push_back(s.get<std::string>());
    } catch (const std::exception& e) {
        PrintError((assets / "build.json").string() + ": " + e.what());
    }
    return scenes;
}

// The index in `scenes` (paths below `assets`) of the scene file `file`, or -1.
int ShippedIndexOf(const std::vector<std::string>& scenes, const fs::path& assets, const std::string& file) {
    std::error_code ec;
    const fs::path wanted = fs::weakly_canonical(file, ec);
    for (size_t i = 0; i < scenes.size(); ++i) {
        std::error_code ec2;
        if (!ec && fs::weakly_canonical(assets / scenes[i], ec2) == wanted && !ec2)
            return static_cast<int>(i);
    }
    return -1;
}
}  // namespace

std::string StartScene(const engine::World& world, const Options& options) {
    if (!options.scene.empty()) {
        int shipped = ShippedIndexOf(world.buildScenes(), FindAssetsFolder(options), options.scene);
        if (shipped >= 0) return world.buildScenes()[static_cast<size_t>(shipped)];
        return fs::absolute(options.scene).lexically_normal().string();
    }
    return world.buildScenes().empty() ? std::string() : world.buildScenes().front();
}

std::string FindAssetsFolder(const Options& options) {
    if (!options.assets.empty()) return options.assets;
    for (const fs::path& candidate :
         {ExecutableFolder() / "assets", ExecutableFolder() / "../share/balance-runner/assets",
          fs::path(BR_SOURCE_DIR) / "assets"}) {
        std::error_code ec;
        if (fs::is_directory(candidate, ec)) return candidate.lexically_normal().string();
    }
    return (fs::path(BR_SOURCE_DIR) / "assets").string();
}

std::string PrepareWorld(engine::World& world, const Options& options) {
    std::string assets = FindAssetsFolder(options);
    if (!fs::is_directory(assets)) return "the assets folder '" + assets + "' does not exist";
    if (!options.levels.empty()) {
        if (!fs::is_directory(options.levels)) return "--levels: '" + options.levels + "' is not a folder";
        world.assets().AddRoot(options.levels);
        // Level templates may also sit directly in the folder rather than in its levels/ folder.
        world.assets().AddMount("levels", options.levels);
    }
    if (!options.scene.empty())
        world.assets().AddRoot(fs::path(options.scene).parent_path().empty()
                                   ? fs::path(".")
                                   : fs::path(options.scene).parent_path());
    world.assets().AddRoot(assets);
    std::vector<std::string> scenes = ShippedScenes(assets);
    // The command line names the scene file itself; paths in build.json are below the assets root.
    // A scene of its own joins the end of the list, so the shipped scenes keep their indices.
    if (!options.scene.empty() && ShippedIndexOf(scenes, assets, options.scene) < 0)
        scenes.push_back(fs::absolute(options.scene).lexically_normal().string());
    world.SetBuildScenes(scenes);
    world.random().Seed(options.seed);
    world.time().fixedDeltaTime = 1.0f / 60.0f;
    // The bot is installed first so that what it decides before a frame is that frame's input.
    if (options.autoplay) {
        AutoplaySettings bot;
        // A headless run without a frame count plays one run; otherwise the bot goes on.
        bot.pressPanelButtons = !options.headless || options.frames >= 0;
        world.AddSubsystem<AutoplayDriver>(world, bot);
    }
    if (!options.sceneChanges.empty()) {
        std::vector<SceneChange> changes;
        for (const std::string& text : options.sceneChanges) {
            std::string problem;
            if (auto change = ParseSceneChange(text, problem)) changes.push_back(*change);
        }
        world.AddSubsystem<SceneChangeSchedule>(world, std::move(changes));
    }
    engine::SubsystemOptions sub;
    sub.screenWidth = options.screenWidth;
    sub.screenHeight = options.screenHeight;
    if (!options.dataDir.empty()) {
        std::error_code ec;
        if (fs::exists(options.dataDir, ec) && !fs::is_directory(options.dataDir, ec))
            return "--data-dir: '" + options.dataDir + "' is not a folder";
        sub.dataDir = options.dataDir;
    }
    // A headless run reads and writes saved data only in the folder it is given, so that its
    // outcome depends on its input alone and tests never touch the player's own progress.
    sub.preferencesInMemory = options.headless && options.dataDir.empty();
    engine::InstallStandardSubsystems(world, sub);
    if (!options.record.empty())
        if (auto* input = world.Get<engine::Input>()) input->StartRecording();
    return {};
}

std::string OpenTrace(const Options& options, engine::World& world, std::ofstream& file) {
    if (options.trace.empty()) return {};
    if (options.trace == "-") {
        world.trace().SetStream(&std::cout);
        return {};
    }
    file.open(options.trace, std::ios::trunc);
    if (!file) return "--trace: cannot write '" + options.trace + "'";
    world.trace().SetStream(&file);
    return {};
}

std::string CloseTrace(const Options& options, std::ofstream& file) {
    if (options.trace.empty()) return {};
    if (options.trace == "-") {
        std::cout.flush();
        return std::cout ? std::string() : "--trace: writing to standard output failed";
    }
    file.flush();
    bool written = static_cast<bool>(file);
    file.close();
    if (!written || !file) return "--trace: writing '" + options.trace + "' failed (the trace is incomplete)";
    return {};
}

std::string WriteRecording(const Options& options, engine::World& world) {
    auto* input = world.Get<engine::Input>();
    if (options.record.empty() || !input) return {};
    input->RecordQuit();
    const std::string text = engine::InputScript::ToJson(input->recorded()).dump(1) + "\n";
    if (std::string error = engine::WriteFileAtomically(options.record, text); !error.empty())
        return "--record: cannot write '" + options.record + "': " + error;
    return {};
}

int RunHeadless(const Options& options) {
    // Declared first so that it outlives the World: the renderer's GL objects live in its context.
    std::unique_ptr<engine::Screenshot> screenshot;
    auto world = std::make_unique<engine::World>();
    std::ofstream traceFile;
    if (std::string error = PrepareWorld(*world, options); !error.empty()) {
        PrintError(error);
        return 2;
    }
    if (!options.screenshot.empty()) {
        std::string error;
        const engine::DisplayServices* display = engine::Display(error);
        if (!display) {
            PrintError("no screenshot can be taken: " + error);
            return 2;
        }
        engine::log::Info(display->SdlVersion());
        screenshot = display->MakeScreenshot(options.screenshot, options.atFrame);
        if (!screenshot->Prepare(*world, error)) {
            PrintError(error);
            return 2;
        }
        engine::log::Info(display->GlVersion());
    } else {
        engine::log::Info("SDL and OpenGL: not used (a headless run without --screenshot draws nothing)");
    }
    std::optional<engine::InputScript> script;
    if (!options.input.empty()) {
        std::string problem;
        script = engine::InputScript::LoadFile(options.input, problem);
        if (!script) {
            PrintError("--input '" + options.input + "': " + problem);
            return 2;
        }
        if (auto* input = world->Get<engine::Input>()) input->SetScript(*script);
    }
    const std::string startScene = StartScene(*world, options);
    if (startScene.empty()) {
        PrintError("no scene to run: give --scene FILE");
        return 2;
    }
    // Opened once the command line has been checked, so that a run refused for a bad argument
    // leaves an existing trace file as it was.
    if (std::string error = OpenTrace(options, *world, traceFile); !error.empty()) {
        PrintError(error);
        return 2;
    }
    if (std::string error = LoadFirstScene(*world, options, startScene); !error.empty()) {
        PrintError(error);
        return 2;
    }
    // Without --frames a scripted run ends a little after its last event (or at its "quit").
    long frames = options.frames >= 0 ? options.frames
                  : script            ? static_cast<long>(script->RunLength())
                  : options.autoplay  ? kAutoplayFrameLimit
                                      : 600;
    // A bot given no frame count stops a little after its first run ends.
    const AutoplayDriver* bot =
        options.autoplay && options.frames < 0 ? world->Get<AutoplayDriver>() : nullptr;
    long tail = -1;
    if (screenshot) frames = std::max(frames, options.atFrame);
    for (long i = 0; i < frames && !world->QuitRequested() && tail != 0; ++i) {
        if (bot && tail < 0 && bot->bot().endedRuns() > 0) tail = engine::InputScript::kFramesAfterLastEvent;
        if (tail > 0) --tail;
        if (screenshot) screenshot->BeforeFrame(*world);
        world->RunFrame(static_cast<float>(options.frameTime));
        if (std::string error; screenshot && !screenshot->AfterFrame(*world, error)) {
            PrintError("--screenshot: " + error);
            return 2;
        }
    }
    if (screenshot && !screenshot->written()) {
        PrintError("--screenshot: the run stopped before frame " + std::to_string(options.atFrame));
        return 2;
    }
    if (std::string error = WriteRecording(options, *world); !error.empty()) {
        PrintError(error);
        return 2;
    }
    std::string dataError = world->firstDataError();
    world.reset();  // destruction hooks may still write trace lines
    if (std::string error = CloseTrace(options, traceFile); !error.empty()) {
        PrintError(error);
        return 2;
    }
    if (!dataError.empty()) {
        PrintError("during the run: " + dataError);
        return 2;
    }
    return 0;
}

int RunValidate(const Options& options) {
    engine::World world;
    if (std::string error = PrepareWorld(world, options); !error.empty()) {
        PrintError(error);
        return 2;
    }
    int problems = 0;
    size_t checked = 0;
    std::set<fs::path> seen;
    auto check = [&](const fs::path& file) {
        std::error_code ec;
        fs::path key = fs::weakly_canonical(file, ec);
        if (!seen.insert(ec ? file : key).second) return;
        ++checked;
        for (const std::string& p : engine::ValidateFile(world, file.string())) {
            std::printf("%s\n", engine::EscapeForMessage(p, 4000).c_str());
            ++problems;
        }
    };
    for (const std::string& file : options.validateFiles) {
        auto dir = fs::path(file).parent_path();
        world.assets().AddRoot(dir.empty() ? fs::path(".") : dir);
        check(file);
    }
    // The templates the files use (levels, pickups, plots ...) are checked too, each once, and
    // the templates those use in turn.
    for (size_t done = 0;;) {
        std::vector<std::string> used = world.assets().LoadedTemplatePaths();
        if (used.size() == done) break;
        done = used.size();
        for (const std::string& relative : used) {
            try {
                check(world.assets().Resolve(relative));
            } catch (const std::exception&) {
                // A template that cannot be resolved was already reported by the file using it.
            }
        }
    }
    if (problems == 0) std::printf("%zu file(s) checked, no problems\n", checked);
    return problems == 0 ? 0 : 1;
}

void PrintError(const std::string& message) {
    std::fprintf(stderr, "balance-runner: error: %s\n", engine::EscapeForMessage(message, 4000).c_str());
}

}  // namespace app
