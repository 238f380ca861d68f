// The executable's ways of running: headless, windowed, and the validate command.
#pragma once

#include <fstream>
#include <string>

#include "app/options.h"

namespace engine {
class World;
}

namespace app {

// The shipped assets folder: --assets, else next to the executable, else the source tree's.
std::string FindAssetsFolder(const Options& options);

// Sets a World up from the options: assets roots, build scenes, seed, subsystems.
// Returns an error line, or "" when the World is ready.
std::string PrepareWorld(engine::World& world, const Options& options);

// The scene file a run starts with: the --scene file, else the first of the build list (the boot
// scene); "" when there is none. Call after PrepareWorld.
std::string StartScene(const engine::World& world, const Options& options);

// Points the World's trace at --trace (a file, or "-" for standard output); the error line, or "".
std::string OpenTrace(const Options& options, engine::World& world, std::ofstream& file);

// Flushes and closes the trace; the error line when any of it could not be written, or "".
std::string CloseTrace(const Options& options, std::ofstream& file);

// Ends the recording --record asked for and writes it as an input script; the error line, or "".
std::string WriteRecording(const Options& options, engine::World& world);

// Prints "balance-runner: error: MESSAGE" on one line to standard error.
void PrintError(const std::string& message);

int RunHeadless(const Options& options);
int RunValidate(const Options& options);
int RunWindowed(const Options& options);

}  // namespace app
