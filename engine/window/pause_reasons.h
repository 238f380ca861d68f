// Why a windowed game is paused: the player's own pause (Escape) and the window being out of focus
// or minimised, kept apart so that regaining focus never resumes a game the player paused.
//
// A game that lost focus waits for the player when the focus comes back: it stays paused, with
// the pause overlay shown, until the player resumes.
#pragma once

namespace engine {

class PauseReasons {
public:
    enum class Change { None, Paused, Resumed };

    // Escape: pauses a running game, resumes a game paused only by the player.
    Change TogglePlayerPause();
    // A click or key that resumes a paused game; does nothing while the window is out of focus.
    Change PlayerResume();
    Change FocusLost();
    Change FocusGained();

    // The game's time stands still.
    bool paused() const { return waitingForPlayer_ || outOfFocus_; }
    bool waitingForPlayer() const { return waitingForPlayer_; }
    bool outOfFocus() const { return outOfFocus_; }

private:
    Change Apply(bool waitingForPlayer, bool outOfFocus);

    bool waitingForPlayer_ = false;
    bool outOfFocus_ = false;
};

}  // namespace engine
