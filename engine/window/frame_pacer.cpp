#include "engine/window/frame_pacer.h"

#include <cmath>
#include <thread>

namespace engine {

namespace {
// Further behind schedule than this, the pacer gives up catching up and starts afresh.
constexpr int kStallFrames = 4;
}  // namespace

FramePacer::FramePacer(double framesPerSecond)
    : period_(1.0 / (framesPerSecond > 0 ? framesPerSecond : 60.0)),
      now_([] { return Clock::now(); }),
      sleep_([](Clock::duration d) { std::this_thread::sleep_for(d); }) {}

void FramePacer::SetClock(std::function<Clock::time_point()> now,
                          std::function<void(Clock::duration)> sleep) {
    now_ = std::move(now);
    sleep_ = std::move(sleep);
}

void FramePacer::WaitForNextFrame() {
    const auto period = std::chrono::duration_cast<Clock::duration>(period_);
    const Clock::time_point now = now_();
    if (!started_ || now - next_ > period * kStallFrames) {
        started_ = true;
        next_ = now + period;
        return;
    }
    // With vsync the swap has already waited; a swap that returns far too early (a hidden or
    // minimised window is not synced) is paced like any other.
    const auto ahead = next_ - now;
    if (ahead > Clock::duration::zero() && (!vsyncPaces_ || ahead > period / 2)) sleep_(ahead);
    next_ += period;
}

bool VsyncMatches(int refreshHz, int swapInterval, double framesPerSecond) {
    if (swapInterval == 0 || refreshHz <= 0) return false;
    return std::fabs(static_cast<double>(refreshHz) - framesPerSecond) <= 1.0;
}

}  // namespace engine
