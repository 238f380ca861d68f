// Display() in the desktop executable: the window-system side is the module BR_DISPLAY_MODULE_FILE
// in the executable's folder, opened on first use. The module takes the engine's and the game's
// code from the executable (which exports its symbols for it), so there is one copy of each.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "engine/setup/display_services.h"

namespace engine {

namespace {

struct LoadedDisplayModule {
    void* handle = nullptr;
    const DisplayServices* services = nullptr;
    std::string error;
};

std::filesystem::path DisplayModulePath() {
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0) return BR_DISPLAY_MODULE_FILE;
    buffer[n] = 0;
    return std::filesystem::path(buffer).parent_path() / BR_DISPLAY_MODULE_FILE;
}

const LoadedDisplayModule& DisplayModule() {
    static const LoadedDisplayModule loaded = [] {
        LoadedDisplayModule m;
        const std::string file = DisplayModulePath().string();
        // Every symbol bound now: a module that does not fit the executable fails here, not mid-frame.
        m.handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!m.handle) {
            const char* why = dlerror();
            m.error = "the window-system module cannot be loaded (" + std::string(why ? why : file) + ")";
            return m;
        }
        using Entry = const DisplayServices* (*)();
        auto entry = reinterpret_cast<Entry>(dlsym(m.handle, "br_display_services"));
        if (!entry) {
            m.error = "the window-system module " + file + " has no entry br_display_services";
            return m;
        }
        m.services = entry();
        return m;
    }();
    return loaded;
}

}  // namespace

const DisplayServices* Display(std::string& error) {
    const LoadedDisplayModule& m = DisplayModule();
    if (!m.services) error = m.error;
    return m.services;
}

void* DisplayModuleEntry(const char* name, std::string& error) {
    const LoadedDisplayModule& m = DisplayModule();
    if (!m.handle) {
        error = m.error;
        return nullptr;
    }
    void* entry = dlsym(m.handle, name);
    if (!entry) error = "the window-system module has no entry " + std::string(name);
    return entry;
}

}  // namespace engine
