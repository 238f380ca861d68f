/*
 * Chains three tweens so that they count as one animation: the end of the first starts the second,
 * and the end of the second starts the third. A step that cannot start registers no tween, so the
 * animation completes when the tween before it is taken off.
 */
#include "framework/ui_animation/ui_move_bump.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/graphic.h"

namespace Quorvix::Framework {

ENGINE_DEFINE_TYPE(UI_MoveBump, "UI_MoveBump") {
    type.Field("rect1", &UI_MoveBump::rect1)
        .Field("rect2", &UI_MoveBump::rect2)
        .Field("toDestination", &UI_MoveBump::toDestination)
        .Field("toColor", &UI_MoveBump::toColor)
        .Field("tweenDuration", &UI_MoveBump::tweenDuration)
        .Field("moveVal", &UI_MoveBump::moveVal)
        .Field("tweenType", &UI_MoveBump::tweenType)
        .Field("loopCount", &UI_MoveBump::loopCount)
        .Field("delay", &UI_MoveBump::delay)
        .Field("rectFromOrigin", &UI_MoveBump::rectFromOrigin);
}

UIAnimation* UI_MoveBump::PlayAnimation() {
    auto* tweens = Tweens();
    // rect2 is first used in the second step, but testing it here keeps the chain from starting
    // without it.
    if (!tweens || ReportMissing(!rect1, "rect1") || ReportMissing(!rect2, "rect2") ||
        ReportMissing(!toDestination, "toDestination"))
        return nullptr;
    engine::Tween& move =
        tweens->Move(rect1->transform(), toDestination->transform().position(), tweenDuration);
    move.SetDelay(delay).SetEase(tweenType).SetLoopCount(loopCount);
    // Added before AddTween's handler, so the next step is registered before this one counts as done.
    move.OnComplete([self = Self<UI_MoveBump>()] {
        if (self) self->StartSecondStep();
    });
    AddTween(move);
    return this;
}

void UI_MoveBump::StartSecondStep() {
    auto* tweens = Tweens();
    // Tested again, since the reference may have become empty during the first move.
    if (!tweens || ReportMissing(!rect2, "rect2")) return;
    engine::Tween& move = tweens->MoveLocal(rect2->transform(), moveVal, tweenDuration);
    move.SetDelay(delay).SetEase(tweenType).SetLoopCount(loopCount);
    move.OnComplete([self = Self<UI_MoveBump>()] {
        if (self) self->StartThirdStep();
    });
    // The count of running tweens goes from 1 to 2 here and back to 1 when the first tween's own
    // handler runs, so the animation does not complete between the steps.
    AddTween(move);
}

void UI_MoveBump::StartThirdStep() {
    auto* tweens = Tweens();
    if (!tweens || ReportMissing(!rect2, "rect2")) return;
    // rect1 is not required at this point; without it the image is null and reported as missing.
    engine::Ref<engine::Image> image(rect1 ? rect1->GetComponent<engine::Image>() : nullptr);
    // Without the image the colour step still runs, so that the animation completes.
    ReportMissing(!image, "An Image on rect1");
    engine::Tween& tint =
        tweens->Value(engine::Color::Red(), toColor, tweenDuration, [image](engine::Color c) {
            if (image) image->SetColor(c);
        });
    // Bound to rect2's object, which was just tested, though the image painted is on rect1. No
    // delay is set: with a delay of 1 the two moves wait, while the colour starts at once.
    tint.BindTo(&rect2->gameObject()).SetEase(tweenType).SetLoopCount(loopCount);
    // No further step is chained, so the end of this tween empties the set and completes the
    // animation.
    AddTween(tint);
}

void UI_MoveBump::ResetState() {
    if (ReportMissing(!rectFromOrigin, "rectFromOrigin")) return;
    // rect1 is optional here: without it only this component's own object is placed.
    if (rect1) rect1->transform().SetPosition(rectFromOrigin->transform().position());
    transform().SetPosition(rectFromOrigin->transform().position());
}

}  // namespace Quorvix::Framework
