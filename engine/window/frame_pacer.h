// Paces the windowed game loop at a fixed rate (60 frames a second unless set), so that rules that
// count frames or frame time behave in a window as they do headless.
//
// Where the display's vertical sync already holds the loop at that rate the pacer only keeps its
// schedule; otherwise it sleeps until the next frame is due. After a stall (a dragged window, a
// debugger) it starts a new schedule instead of running frames back to back to catch up.
#pragma once

#include <chrono>
#include <functional>

namespace engine {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(double framesPerSecond = 60.0);

    // The fixed time of one frame, seconds (1/60 by default).
    float frameTime() const { return static_cast<float>(period_.count()); }
    // True when vsync at the pacer's rate paces the loop and the pacer does not sleep.
    void SetVsyncPaces(bool value) { vsyncPaces_ = value; }
    bool vsyncPaces() const { return vsyncPaces_; }

    // Call once per frame after presenting it: waits until the next frame is due.
    void WaitForNextFrame();

    // For tests: the clock read and the sleep used.
    void SetClock(std::function<Clock::time_point()> now, std::function<void(Clock::duration)> sleep);

private:
    std::chrono::duration<double> period_;
    bool vsyncPaces_ = false;
    bool started_ = false;
    Clock::time_point next_{};
    std::function<Clock::time_point()> now_;
    std::function<void(Clock::duration)> sleep_;
};

// Whether a display refreshing at `refreshHz` with swap interval `swapInterval` (SDL's values: 0
// off, 1 vsync, -1 adaptive) paces frames at `framesPerSecond` by itself.
bool VsyncMatches(int refreshHz, int swapInterval, double framesPerSecond = 60.0);

}  // namespace engine
