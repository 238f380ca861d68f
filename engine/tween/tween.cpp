/*
 * Configures a tween and turns elapsed time into progress. The setters store values on the tween,
 * except that BindTo and a change of clock also go through the owning system. BindTo and
 * OnComplete do nothing once the tween has finished. TweenSystem calls ProgressAt during its
 * update, passing the time since the delay ended.
 */
#include "engine/tween/tween.h"

#include <cmath>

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

float Tween::ProgressAt(double seconds, bool& towardsTarget, bool& finished) const {
    const bool backAndForth = loopType_ == LoopType::BackAndForth;
    // Passes until completion; 0 runs until cancelled.
    const double passes = loopType_ == LoopType::OnePass ? 1.0 : (passCount_ > 0 ? passCount_ : 0.0);
    double pass = 0;
    double within = 1;
    finished = false;
    if (duration_ <= 0) {
        finished = true;
        // The last pass still decides the end value: with 2 back-and-forth passes it is pass 1,
        // which runs back, so the value lands on the start.
        pass = passes > 0 ? passes - 1 : 0;
    } else {
        pass = std::floor(seconds / duration_);
        if (passes > 0 && pass >= passes) {
            finished = true;
            pass = passes - 1;
        } else {
            // With a duration of 0.5 and back-and-forth passes, 0.7 seconds is pass 1 at 0.4 of
            // its length; linear easing then returns 1 - 0.4 = 0.6.
            within = (seconds - pass * duration_) / duration_;
        }
    }
    towardsTarget = !(backAndForth && std::fmod(pass, 2.0) >= 1.0);
    float eased = EaseFunctionOf(ease_)(static_cast<float>(within < 0 ? 0 : within > 1 ? 1 : within));
    return towardsTarget ? eased : 1.0f - eased;
}

}  // namespace engine
