#include "engine/tween/tween.h"

#include <cmath>
#include <cstdint>

#include "engine/tween/tween_system.h"

namespace engine {

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    delay_ = seconds > 0 && std::isfinite(seconds) ? seconds : 0;
    return *this;
}

Tween& Tween::SetLoopCount(int count) {
    return SetLoops(LoopType::Restart, count);
}

Tween& Tween::SetPingPong(int count) {
    return SetLoops(LoopType::BackAndForth, count > 0 ? 2 * count : count);
}

Tween& Tween::SetLoops(LoopType type, int passCount) {
    loopType_ = type;
    passCount_ = type == LoopType::OnePass ? 0 : passCount;
    return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (unscaled != unscaled_ && system_) {
        // Keep the time already counted when switching clocks.
        double counted = system_->Clock(*this) - startClock_;
        unscaled_ = unscaled;
        startClock_ = system_->Clock(*this) - counted;
    }
    unscaled_ = unscaled;
    return *this;
}

Tween& Tween::BindTo(const Object* owner) {
    if (system_ && !finished_) system_->Bind(*this, owner);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (callback && !finished_) completions_.push_back(std::move(callback));
    return *this;
}

namespace {

// Whether a whole number of passes is odd: what fmod(pass, 2) >= 1 tells (false for a negative
// count, which fmod keeps negative, and for one that is not finite), without the library call,
// which costs more than the rest of a step of a back-and-forth tween.
bool OddPassCount(double pass) {
    constexpr double kAllEvenFrom = 9007199254740992.0;  // 2^53: every double from here is even
    if (!(pass >= 1.0) || !(pass < kAllEvenFrom)) return false;
    return (static_cast<int64_t>(pass) & 1) != 0;
}

}  // namespace

float Tween::ProgressAt(double seconds, bool& towardsTarget, bool& finished) const {
    const bool backAndForth = loopType_ == LoopType::BackAndForth;
    // Passes until completion; 0 runs until cancelled.
    const double passes = loopType_ == LoopType::OnePass ? 1.0 : (passCount_ > 0 ? passCount_ : 0.0);
    double pass = 0;
    double within = 1;
    finished = false;
    if (duration_ <= 0) {
        finished = true;
        pass = passes > 0 ? passes - 1 : 0;
    } else {
        pass = std::floor(seconds / duration_);
        if (passes > 0 && pass >= passes) {
            finished = true;
            pass = passes - 1;
        } else {
            within = (seconds - pass * duration_) / duration_;
        }
    }
    towardsTarget = !(backAndForth && OddPassCount(pass));
    float eased = EaseFunctionOf(ease_)(static_cast<float>(within < 0 ? 0 : within > 1 ? 1 : within));
    return towardsTarget ? eased : 1.0f - eased;
}

}  // namespace engine
