// Plays the levels of verify-levels side by side: each level in a child process of its own, up to a
// number at once, the outcomes handed back in level order.
#pragma once

#include <functional>

#include "app/verify_levels.h"

namespace app {

// Calls `play` for 0 .. count-1 (the levels' places in the caller's list), at most `jobs` at once, each in a
// child process of its own (jobs 1: all in this process), and calls `report` with each outcome in level order
// as soon as it and those before it are known. A child that ends without an outcome (a crash) gives its level
// an error; where a child process cannot be started the level is played in this process instead.
void PlayLevelsSideBySide(int count, int jobs, const std::function<LevelOutcome(int)>& play,
                          const std::function<void(const LevelOutcome&)>& report);

}  // namespace app
