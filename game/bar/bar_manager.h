// Keeps the pole in balance with the bucket weights: adds the weight of pickups to the buckets of
// their colour, takes weight off on construction-plot hits, turns the pole by an angle
// proportional to the weight difference and tells its listeners the difference and which bucket
// is heavier.
//
// The first manager created becomes the class-wide Instance; a later one, while the first is
// alive, destroys its own scene object.
#pragma once

#include <cstdint>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/single_instance.h"
#include "framework/core/manager.h"
#include "game/bar/bar.h"
#include "game/config/colors.h"

class RunnerCharacter;

class BarManager : public Quorvix::Framework::Manager {
    ENGINE_OBJECT(BarManager, Quorvix::Framework::Manager)

    // The registered manager, or null.
    static BarManager* Instance() { return engine::SingleInstance<BarManager>::Get(); }

    // Adds `weight` to the left bucket when it has `color`, then to the right one when it has it,
    // then UpdateBar(true). The pole is updated and the event raised even when neither matches.
    void AddWeight(int32_t weight, Colors color);
    // Turns the pole to startRotation plus rotationPercent degrees per unit of (right - left)
    // about its local z axis, over timeToRotate seconds when `isAnimated` or at once otherwise;
    // then raises OnWeightModified.
    void UpdateBar(bool isAnimated);
    // Empties both buckets and straightens the pole at once (the event reports a difference of 0).
    void ResetBar();

    Bar* PlayerBar() const { return playerBar.get(); }
    // "left" or "right" for a bucket of the runner's pole, "" for any other (trace lines).
    static const char* SideOf(const ColorBucket& bucket);

    // Raised after every weight update with |right - left| and the heavier bucket (the right one
    // when the weights are equal; null only when the pole has no right bucket).
    engine::Event<float, ColorBucket*> OnWeightModified;

    // Degrees of pole rotation per unit of weight difference.
    float rotationPercent = 10;
    // Seconds over which a weight change turns the pole.
    float timeToRotate = 0.1f;
    // Declared for level content; no rule of the game reads them.
    int32_t maximumGapBetweenBuckets = 10;
    int32_t gatBetweenBucketsCloseToLose = 8;

    // The runner's pole, found on the first frame; its world rotation then is startRotation.
    engine::Ref<Bar> playerBar;
    engine::Quat startRotation = engine::IdentityRotation();
    // The runner, found on creation.
    engine::Ref<RunnerCharacter> runnerCharacter;

    void Validate(engine::ValidationReport& report) const override;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    engine::Routine RotateToAdjust(engine::Quat startRotation, engine::Quat endRotation);
    void RunnerCharacter_OnConstructionPlotHit();

};
