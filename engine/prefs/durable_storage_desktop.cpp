/*
 * Supplies the desktop PersistSavedData, which has nothing left to copy.
 */
#include "engine/prefs/durable_storage.h"

namespace engine {

void PersistSavedData() {}

}  // namespace engine
