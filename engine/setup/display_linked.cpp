// Display() where the window-system side is linked into the binary (tests, benchmarks, the
// browser build).
#include "engine/setup/display_services.h"

namespace engine {

const DisplayServices* Display(std::string&) {
    return &LinkedDisplayServices();
}

void* DisplayModuleEntry(const char*, std::string& error) {
    error = "the window-system side is linked in, not a module";
    return nullptr;
}

}  // namespace engine
