// Trace lines for state changes, written from the game states' enter and exit steps so that every
// change of the runner's phase appears in the run trace.
#pragma once

#include "framework/state/state.h"

// Writes `state_enter` or `state_exit` with the state's class name.
void TraceStateEnter(const Quorvix::Framework::State& state);
void TraceStateExit(const Quorvix::Framework::State& state);
