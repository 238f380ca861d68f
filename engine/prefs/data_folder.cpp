/*
 * Picks the per-user data and state folders from environment values. The Default functions read
 * the environment and pass the values to the From functions, which differ only in the fallback
 * folder name; nothing is created on disk.
 */
#include "engine/prefs/data_folder.h"

#include <cstdlib>

namespace engine {

namespace {
constexpr const char* kAppFolder = "balance-runner";

// $XDG_..._HOME/balance-runner, else ~/.local/<fallback>/balance-runner.
std::filesystem::path XdgFolder(const char* xdgHome, const char* home, const char* fallback) {
    // A null, empty or relative value counts as unset and falls through to the home folder, which
    // must pass the same tests.
    if (xdgHome && *xdgHome && std::filesystem::path(xdgHome).is_absolute())
        return std::filesystem::path(xdgHome) / kAppFolder;
    if (home && *home && std::filesystem::path(home).is_absolute())
        return std::filesystem::path(home) / ".local" / fallback / kAppFolder;
    return {};
}
}  // namespace

std::filesystem::path DataFolderFrom(const char* xdgDataHome, const char* home) {
    return XdgFolder(xdgDataHome, home, "share");
}

std::filesystem::path StateFolderFrom(const char* xdgStateHome, const char* home) {
    return XdgFolder(xdgStateHome, home, "state");
}

std::filesystem::path DefaultStateFolder() {
    return StateFolderFrom(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

std::filesystem::path DefaultDataFolder() {
    return DataFolderFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

}  // namespace engine
