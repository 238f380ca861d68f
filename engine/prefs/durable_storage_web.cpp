#include <emscripten.h>

#include "engine/prefs/durable_storage.h"

namespace engine {

// The page (web/pre.js) mounts the persistent folder and owns the copying, so that a write
// while a copy is running is never lost nor started twice at once.
void PersistSavedData() {
    EM_ASM({
        if (Module.persistSavedData) Module.persistSavedData();
    });
}

}  // namespace engine
