/*
 * Turns the runner's pole to follow the weight difference between its two buckets. OnCreate makes
 * this the world's single instance and finds the character; OnFirstFrame then finds the pole and
 * stores its rest rotation, from which UpdateBar measures every turn. AddWeight, a construction
 * plot hit and ResetBar all end in UpdateBar, which sets or animates the rotation, writes a trace
 * entry and raises OnWeightModified. Before the first frame there is no pole, so UpdateBar only
 * logs an error.
 */
#include "game/bar/bar_manager.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/validation_ranges.h"
#include "engine/core/world.h"
#include "engine/spline/spline_follower.h"
#include "engine/spline/spline_path.h"
#include "framework/core/game_instance.h"
#include "framework/debug/debug.h"
#include "game/character/runner_character.h"

ENGINE_DEFINE_TYPE(BarManager, "BarManager") {
    type.Field("rotationPercent", &BarManager::rotationPercent)
        .Field("timeToRotate", &BarManager::timeToRotate)
        .Field("maximumGapBetweenBuckets", &BarManager::maximumGapBetweenBuckets)
        .Field("gatBetweenBucketsCloseToLose", &BarManager::gatBetweenBucketsCloseToLose)
        .Method("ResetBar", &BarManager::ResetBar);
}

namespace {

// Normalised linear interpolation along the shorter way round.
engine::Quat Nlerp(const engine::Quat& from, engine::Quat to, float t) {
    // q and -q are the same rotation, so a negative dot product means the blend would take the
    // long way; flipping one end avoids that.
    if (glm::dot(from, to) < 0) to = -to;
    return glm::normalize(from * (1 - t) + to * t);
}

}  // namespace

void BarManager::OnCreate() {
    Manager::OnCreate();
    BarManager* instance = engine::SingleInstance<BarManager>::In(world());
    // A second manager takes its whole game object with it and returns before it registers or
    // subscribes, so the first stays the instance.
    if (instance && instance != this) {
        world().Destroy(&gameObject());
        return;
    }
    engine::SingleInstance<BarManager>::Set(world(), this);
    runnerCharacter = Quorvix::Framework::GameInstance::GetCharacter<RunnerCharacter>();
    if (auto* character = runnerCharacter.get())
        character->OnConstructionPlotHit.Add(this, &BarManager::RunnerCharacter_OnConstructionPlotHit);
    else
        Quorvix::Debug::LogError("BarManager: no RunnerCharacter is controlled by the player controller.",
                                 this);
}

void BarManager::OnFirstFrame() {
    auto* character = runnerCharacter.get();
    playerBar = character ? character->gameObject().GetComponentInChildren<Bar>() : nullptr;
    if (auto* bar = playerBar.get())
        startRotation = bar->transform().rotation();
    else
        Quorvix::Debug::LogError("BarManager: the runner carries no Bar; weights will not turn a pole.",
                                 this);
}

const char* BarManager::SideOf(const ColorBucket& bucket) {
    auto* manager = Instance();
    if (!manager) return "";
    Bar* bar = manager->playerBar.get();
    // playerBar is empty until OnFirstFrame, so earlier callers are served through the character.
    if (!bar && manager->runnerCharacter) bar = manager->runnerCharacter->GetBar();
    if (!bar) return "";
    if (bar->LeftBucket() == &bucket) return "left";
    if (bar->RightBucket() == &bucket) return "right";
    return "";
}

void BarManager::AddWeight(int32_t weight, Colors color) {
    Bar* bar = playerBar.get();
    ColorBucket* left = bar ? bar->LeftBucket() : nullptr;
    ColorBucket* right = bar ? bar->RightBucket() : nullptr;
    // Two separate tests: when both buckets have this colour, both gain the weight. When neither
    // has, UpdateBar still runs and raises its event.
    if (left && left->CurrentColor() == color) left->AddWeight(weight);
    if (right && right->CurrentColor() == color) right->AddWeight(weight);
    UpdateBar(true);
}

void BarManager::UpdateBar(bool isAnimated) {
    Bar* bar = playerBar.get();
    ColorBucket* left = bar ? bar->LeftBucket() : nullptr;
    ColorBucket* right = bar ? bar->RightBucket() : nullptr;
    if (!left || !right) {
        Quorvix::Debug::LogError(
            "BarManager: the runner's pole or one of its buckets is missing; the pole is not updated.", this);
        return;
    }
    // Widened to 64 bits first, so that two large weights of opposite sign cannot overflow the
    // subtraction.
    int64_t difference = static_cast<int64_t>(right->CurrentWeight()) - left->CurrentWeight();
    // Degrees per unit of difference, positive when the right side is heavier: with
    // rotationPercent 2, left 3 and right 8 give 10, and swapped they give -10.
    float angle = rotationPercent * static_cast<float>(difference);
    engine::Quat target = startRotation * glm::angleAxis(glm::radians(angle), engine::kForward);
    if (isAnimated)
        StartRoutine(RotateToAdjust(bar->transform().rotation(), target));
    else
        bar->transform().SetRotation(target);

    // Equal weights count as right, with a difference of 0.
    ColorBucket* heavier = left->CurrentWeight() > right->CurrentWeight() ? left : right;
    float absolute = static_cast<float>(std::llabs(difference));
    world().trace().Write("weight", {{"left", left->CurrentWeight()},
                                     {"leftColor", ColorName(left->CurrentColor())},
                                     {"right", right->CurrentWeight()},
                                     {"rightColor", ColorName(right->CurrentColor())},
                                     {"difference", absolute},
                                     {"heavier", heavier == left ? "left" : "right"}});
    // Raised without waiting for an animated turn to finish.
    OnWeightModified.Raise(absolute, heavier);
}

// The parameter startRotation is the pole's rotation when this turn began and hides the member of
// the same name, the rest rotation.
engine::Routine BarManager::RotateToAdjust(engine::Quat startRotation, engine::Quat endRotation) {
    if (timeToRotate <= 0) {
        // No time to turn in: land on the target at once rather than never.
        if (auto* bar = playerBar.get()) bar->transform().SetRotation(endRotation);
        co_return;
    }
    float timer = 0;
    while (timer < timeToRotate) {
        // Time is added before the step and the ratio capped at 1, so the last step lands on the
        // target: with timeToRotate 0.1 and frames of 0.04 the ratios are 0.4, 0.8 and 1.
        timer += time().deltaTime;
        if (auto* bar = playerBar.get())
            bar->transform().SetRotation(
                Nlerp(startRotation, endRotation, std::min(timer / timeToRotate, 1.0f)));
        co_await engine::NextFrame{};
    }
}

void BarManager::RunnerCharacter_OnConstructionPlotHit() {
    Bar* bar = playerBar.get();
    if (ColorBucket* left = bar ? bar->LeftBucket() : nullptr) left->RemoveWeight(5);
    if (ColorBucket* right = bar ? bar->RightBucket() : nullptr) right->RemoveWeight(5);
    UpdateBar(true);
}

void BarManager::ResetBar() {
    Bar* bar = playerBar.get();
    if (ColorBucket* left = bar ? bar->LeftBucket() : nullptr) left->AddWeight(-left->CurrentWeight());
    if (ColorBucket* right = bar ? bar->RightBucket() : nullptr) right->AddWeight(-right->CurrentWeight());
    UpdateBar(false);
}

void BarManager::Validate(engine::ValidationReport& report) const {
    if (!std::isfinite(rotationPercent)) report.Problem(*this, "rotationPercent must be a finite number");
    // An infinite time would keep the ratio at 0 and the routine running for ever; 0 is allowed
    // because RotateToAdjust handles it.
    if (!std::isfinite(timeToRotate) || timeToRotate < 0)
        report.Problem(*this, "timeToRotate must be a number of seconds, 0 or more");
    engine::CheckRange(report, *this, "maximumGapBetweenBuckets", maximumGapBetweenBuckets, 0, 1e6);
    engine::CheckRange(report, *this, "gatBetweenBucketsCloseToLose", gatBetweenBucketsCloseToLose, 0, 1e6);
}
