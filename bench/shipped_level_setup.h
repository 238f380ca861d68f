// What the benchmarks of the shipped levels share: a levels folder that puts one shipped level
// first, the options of a headless run that starts in the game scene, and a World of that scene
// fed by an input script.
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/options.h"
#include "app/runs.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"

namespace shipped_levels {

// A folder of the temporary folder, `name` and the level's number, whose levels/level_1.template.json
// is shipped level `level`: as the --levels folder it shadows the first level's file.
// Benchmarks run side by side share the folder, so the file is written under a name of this
// process's and renamed into place: a run loading it never reads it half written (which made that
// run's level fail to load, and the benchmark library abort on the failed repetition).
inline std::filesystem::path LevelsFolderFor(const std::string& name, int level) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / (name + std::to_string(level));
    fs::create_directories(dir / "levels");
    const fs::path file = dir / "levels/level_1.template.json";
    const fs::path staged = file.string() + "." + std::to_string(getpid());
    fs::copy_file(fs::path(app::FindAssetsFolder(app::Options{})) / "levels" /
                      ("level_" + std::to_string(level) + ".template.json"),
                  staged, fs::copy_options::overwrite_existing);
    fs::rename(staged, file);
    return dir;
}

// A headless run's options with the levels of `levels` (empty: the shipped ones), straight into the
// game scene: the boot logos are not what is measured.
inline app::Options GameSceneOptions(const std::filesystem::path& levels) {
    app::Options options;
    options.headless = true;
    options.levels = levels.string();
    options.scene =
        (std::filesystem::path(app::FindAssetsFolder(options)) / "scenes/game.scene.json").string();
    return options;
}

// A World of the game scene fed by `events` (an input script's), writing its trace into `trace`;
// null when the world cannot be prepared, the events are not a script or the scene does not load.
inline std::unique_ptr<engine::World> StartGameScene(const app::Options& options,
                                                     const nlohmann::json& events, std::stringstream& trace) {
    auto world = std::make_unique<engine::World>();
    world->trace().SetStream(&trace);
    if (!app::PrepareWorld(*world, options).empty()) return nullptr;
    std::string problem;
    auto script = engine::InputScript::Parse(nlohmann::json{{"events", events}}, problem);
    if (!script) return nullptr;
    world->Get<engine::Input>()->SetScript(*script);
    if (!world->LoadSceneFileNow(app::StartScene(*world, options)).empty()) return nullptr;
    return world;
}

}  // namespace shipped_levels
