// Where the user's saved data lives: $XDG_DATA_HOME/balance-runner/, else
// ~/.local/share/balance-runner/ (a relative XDG_DATA_HOME is ignored, as the XDG rules ask).
#pragma once

#include <filesystem>

namespace engine {

// The folder from the environment; empty when neither variable gives an absolute path.
std::filesystem::path DefaultDataFolder();
// The same rule from given values (null or empty for unset).
std::filesystem::path DataFolderFrom(const char* xdgDataHome, const char* home);

// Where the program keeps its state, such as its log: $XDG_STATE_HOME/balance-runner/, else
// ~/.local/state/balance-runner/; empty when neither variable gives an absolute path.
std::filesystem::path DefaultStateFolder();
std::filesystem::path StateFolderFrom(const char* xdgStateHome, const char* home);

}  // namespace engine
