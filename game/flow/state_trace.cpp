/*
 * Writes the enter and exit lines of game states to the trace of the world the state belongs to.
 */
#include "game/flow/state_trace.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace {
void Write(const Quorvix::Framework::State& state, const char* kind) {
    // Both kinds of line go through here, so they carry the same single field.
    state.world().trace().Write(kind, {{"state", state.GetType().Name()}});
}
}  // namespace

void TraceStateEnter(const Quorvix::Framework::State& state) {
    Write(state, "state_enter");
}
void TraceStateExit(const Quorvix::Framework::State& state) {
    Write(state, "state_exit");
}
