// Steps the win and lose phases share.
#pragma once

namespace Quorvix::Modules {
class LevelManager;
}

// Reloads the level in play at its pose (an error to the platform log when that fails), then
// switches to the start phase whatever the reload gave.
void RetryLevel(Quorvix::Modules::LevelManager* levelMgr);
// The runner's clean-up after a next level or a retry: the character reset, then the pole.
void ResetRunnerAndBar();
