// How many processors this process may really use, to size work done side by side.
#pragma once

namespace app {

// The processors this process may run on, lowered to its control group's CPU quota when one is
// set (a container often shows every processor of its host while its quota allows two); at least 1.
int UsableProcessors();

}  // namespace app
