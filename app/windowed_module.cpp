// RunWindowed in the desktop executable: the windowed run lives in the window-system module with
// the window, GL, font and image code, which is loaded only now.
#include "app/runs.h"
#include "engine/setup/display_services.h"

namespace app {

int RunWindowed(const Options& options) {
    std::string error;
    using Entry = int (*)(const Options&);
    auto run = reinterpret_cast<Entry>(engine::DisplayModuleEntry("br_run_windowed", error));
    if (!run) {
        PrintError(error + " (try --headless)");
        return 2;
    }
    return run(options);
}

}  // namespace app
