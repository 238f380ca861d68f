// What the fuzz targets share: a World set up as the game's own (shipped assets, every registered
// type, the standard subsystems, preferences in a scratch folder) and a scratch folder for files.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "app/options.h"
#include "app/runs.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace fuzz {

// A folder of this process's own, made once.
inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("br-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Log lines are what a fuzzed file is expected to cause; they would only slow the run.
inline void Quiet() {
    static engine::log::ScopedSink quiet([](engine::log::Severity, std::string_view) {});
}

// A World like the game's; `levels` is a folder of level templates used before the shipped ones.
inline std::unique_ptr<engine::World> GameWorld(const std::string& levels = "") {
    Quiet();
    app::Options options;
    options.headless = true;
    options.assets = BR_FUZZ_ASSETS;
    options.levels = levels;
    options.dataDir = (Scratch() / "data").string();
    auto world = std::make_unique<engine::World>();
    if (!app::PrepareWorld(*world, options).empty()) std::abort();  // the set-up itself must work
    return world;
}

// Errors are one line: anything else is a finding.
inline void CheckOneLine(const std::string& error) {
    if (error.find('\n') != std::string::npos) std::abort();
}

}  // namespace fuzz
