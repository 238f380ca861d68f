// Frame time as components read it. Owned by the World; advanced once per frame.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    // Seconds of game time this frame (scaled). Inside a physics step it reads the step length.
    float deltaTime = 0;
    // Seconds of real time this frame, unaffected by timeScale.
    float unscaledDeltaTime = 0;
    // Length of one physics step; usually 1/60.
    float fixedDeltaTime = 1.0f / 60.0f;
    // Multiplies game time; 0 pauses game time (and physics) but not unscaled time.
    float timeScale = 1;
    // Game seconds since the start (scaled), and real seconds since the start.
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    double realtimeSinceStartup = 0;
    // Number of the frame being run; 0 before the first frame.
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
