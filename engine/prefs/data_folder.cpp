#include "engine/prefs/data_folder.h"

#include <cstdlib>

namespace engine {

namespace {
constexpr const char* kAppFolder = "balance-runner";
}

std::filesystem::path DataFolderFrom(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && *xdgDataHome && std::filesystem::path(xdgDataHome).is_absolute())
        return std::filesystem::path(xdgDataHome) / kAppFolder;
    if (home && *home && std::filesystem::path(home).is_absolute())
        return std::filesystem::path(home) / ".local" / "share" / kAppFolder;
    return {};
}

std::filesystem::path DefaultDataFolder() {
    return DataFolderFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

}  // namespace engine
