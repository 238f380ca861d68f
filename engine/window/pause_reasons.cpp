/*
 * Keeps two pause flags and reports a change only when their combined state flips. Every event
 * goes through Apply, which sets both flags at once.
 */
#include "engine/window/pause_reasons.h"

namespace engine {

PauseReasons::Change PauseReasons::Apply(bool waitingForPlayer, bool outOfFocus) {
    const bool was = paused();
    waitingForPlayer_ = waitingForPlayer;
    outOfFocus_ = outOfFocus;
    if (paused() == was) return Change::None;
    return paused() ? Change::Paused : Change::Resumed;
}

PauseReasons::Change PauseReasons::TogglePlayerPause() {
    if (outOfFocus_) return Change::None;  // keys cannot reach an unfocused window anyway
    return Apply(!waitingForPlayer_, outOfFocus_);
}

PauseReasons::Change PauseReasons::PlayerResume() {
    if (outOfFocus_) return Change::None;
    return Apply(false, outOfFocus_);
}

PauseReasons::Change PauseReasons::FocusLost() {
    // Setting both flags makes the game wait for the player: FocusGained later clears only
    // outOfFocus_, so it reports None.
    return Apply(true, true);
}

PauseReasons::Change PauseReasons::FocusGained() {
    return Apply(waitingForPlayer_, false);
}

}  // namespace engine
