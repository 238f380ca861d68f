// One running tween: a timed change of a value, shaped by an easing curve, repeated in passes.
//
// Tweens are made by the TweenSystem and configured by chaining:
//
//     tweens.MoveLocal(transform(), {0, 2, 0}, 0.5f).SetEase(Ease::OutSine).SetDelay(0.2f).SetPingPong(1);
//
// The reference a factory returns is for chaining in the same statement: keep the Id(), never the
// reference, since the tween is freed once it completes or is cancelled.
//
// Pass rules:
// - After its delay, a tween runs passes of `duration` seconds; the easing curve shapes each pass.
// - A new tween is in one-pass mode: it completes after its first pass.
// - In restart mode every pass runs again from the start value; in back-and-forth mode the
//   direction flips after every pass (each pass is eased in its own direction). A pass count n of
//   1 or more gives n passes; a count of 0 or less never completes.
// - SetLoopCount(n) selects restart mode with n passes; SetPingPong(n) selects back-and-forth with
//   2 * n passes (n of 0 or less is kept as it is), so n go out and n come back. The later call wins.
// - A duration of 0 or less completes on the tween's first update after its delay.
// - On completion the value is left where the last pass ends, then the completion callbacks run
//   once, in the order added. Cancelling (TweenSystem::Cancel) stops a tween at once and runs none.
// - The start value is read when the first pass begins (after the delay); path tweens fix their
//   path when they are made.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/tween/ease.h"

namespace engine {

class TweenSystem;

// Names one tween for the whole run; 0 names none.
using TweenId = uint64_t;

enum class LoopType {
    OnePass = 0,
    Restart,
    BackAndForth,
};

class Tween {
public:
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    TweenId Id() const { return id_; }

    // --- Settings; each returns the tween for chaining -----------------------------------
    Tween& SetEase(Ease ease);
    // Seconds to wait before the first pass; negative or NaN counts as 0.
    Tween& SetDelay(float seconds);
    // Restart mode with `count` passes; 0 or less runs until cancelled.
    Tween& SetLoopCount(int count);
    // Back-and-forth mode with 2 * `count` passes; 0 or less runs until cancelled.
    Tween& SetPingPong(int count);
    // Sets the mode and the pass count as they are (OnePass ignores the count).
    Tween& SetLoops(LoopType type, int passCount);
    // Runs on real time, unaffected by the time scale (fades that play while the game is paused).
    Tween& SetUnscaledTime(bool unscaled = true);
    // Cancels the tween (without completion) when `owner` is destroyed; null unbinds.
    Tween& BindTo(const Object* owner);
    // Appends a callback to the completion list.
    Tween& OnComplete(std::function<void()> callback);

    // --- State ----------------------------------------------------------------------------
    Ease ease() const { return ease_; }
    float duration() const { return duration_; }
    float delay() const { return delay_; }
    LoopType loopType() const { return loopType_; }
    // The pass count as set (see the pass rules).
    int passCount() const { return passCount_; }
    bool unscaledTime() const { return unscaled_; }
    size_t CompletionCallbackCount() const { return completions_.size(); }
    // True when the tween was refused at creation (a target that is not a finite number): it
    // leaves its target alone and completes on its first update.
    bool refused() const { return refused_; }

private:
    friend class TweenSystem;
    Tween() = default;

    // Progress of the value (0 start, 1 target) at `seconds` after the first pass began, whether
    // that pass runs towards the target, and whether the last pass is over.
    float ProgressAt(double seconds, bool& towardsTarget, bool& finished) const;

    TweenSystem* system_ = nullptr;
    TweenId id_ = 0;
    Ease ease_ = Ease::Linear;
    float duration_ = 0;
    float delay_ = 0;
    LoopType loopType_ = LoopType::OnePass;
    int passCount_ = 0;
    bool unscaled_ = false;
    bool hasOwner_ = false;
    bool begun_ = false;
    bool finished_ = false;  // completed or cancelled; freed after the update
    bool refused_ = false;
    double startClock_ = 0;
    Ref<const Object> owner_;
    const Object* ownerKey_ = nullptr;
    // Reads the start value when the first pass begins; false refuses the tween.
    std::function<bool()> begin_;
    // Writes the value at a progress (0 start, 1 target; curves may go beyond), in a pass that
    // runs towards the target (true) or back towards the start.
    std::function<void(float, bool)> apply_;
    std::vector<std::function<void()>> completions_;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::LoopType, {{engine::LoopType::OnePass, "onePass"},
                                     {engine::LoopType::Restart, "restart"},
                                     {engine::LoopType::BackAndForth, "backAndForth"}});
