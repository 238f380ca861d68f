// The values the input facade reports: one finger contact, the primary pointer, tap limits.
//
// Positions are screen pixels with the origin at the bottom left; times are seconds of unscaled
// time since the start of the run (World::time().unscaledTime at the frame of the sample).
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase {
    Began,       // the contact started in this frame
    Moved,       // it is down and moved since the last frame
    Stationary,  // it is down and did not move since the last frame
    Ended,       // it was lifted in this frame
    Cancelled,   // the platform took it away in this frame (focus lost, device gone)
    None,        // not a contact of this frame
};

// One finger contact (or the mouse's left button, which counts as a finger) in the current frame.
struct Touch {
    // Small number of this contact, the lowest one free when it began; reused after it ends.
    int fingerId = 0;
    TouchPhase phase = TouchPhase::None;
    Vec2 position{0, 0};
    Vec2 startPosition{0, 0};
    // Movement since the previous frame.
    Vec2 deltaPosition{0, 0};
    // Time of the current sample, and of the contact's start.
    double time = 0;
    double startTime = 0;
    // Time since the previous sample of this contact (0 in the frame it began).
    float deltaTime = 0;
    // Taps in a row ending with this contact (1 for a first tap); see TapLimits.
    int tapCount = 1;
    // Set in the frame the contact ends: it was short and still enough to be a tap.
    bool isTap = false;
    // The UI layer took this contact's press (it landed on an interactable widget).
    bool capturedByUI = false;
    // The farthest the contact has been from its start position so far, in pixels.
    float maxTravel = 0;
};

// The limits of the tap classification. A finished contact is a tap when it lasted at most
// `maxDuration` seconds and never strayed more than `maxMovement` pixels from where it began.
// A tap that starts within `multiTapInterval` seconds of the previous tap's end and within
// `multiTapDistance` pixels of it counts one more in `tapCount`.
struct TapLimits {
    float maxDuration = 0.5f;
    float maxMovement = 20.0f;
    float multiTapInterval = 0.35f;
    float multiTapDistance = 40.0f;
};

// The primary pointer: the mouse's left button, or the first finger that touched an empty screen.
struct PointerState {
    bool wentDown = false;   // pressed in this frame
    bool held = false;       // down at the end of this frame's input
    bool released = false;   // lifted (or cancelled) in this frame
    bool cancelled = false;  // the release was a cancellation
    // Where the pointer is (the last known place when nothing touches the screen).
    Vec2 position{0, 0};
    // Movement since the previous frame (from where it landed in the frame of a press).
    Vec2 delta{0, 0};
};

}  // namespace engine
