// Where saved files reach lasting storage. On the desktop an fsync does it; in the browser the
// files live in memory until they are copied to the page's persistent storage (IndexedDB).
#pragma once

namespace engine {

// Starts copying every change under the saved-data folder to lasting storage; returns at once.
// Writes made while a copy runs are copied after it. Nothing to do on the desktop.
void PersistSavedData();

}  // namespace engine
