/*
 * Implements two animations that each run on a single tween: a colour change on a graphic, and a
 * wait that alters nothing. Both return null without a tween system; otherwise they bind the tween
 * to their own object and pass it to AddTween, which handles completion.
 */
#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/tween/tween_system.h"
#include "framework/ui_animation/tween_loops.h"
#include "framework/ui_animation/ui_color.h"
#include "framework/ui_animation/ui_delayed_call.h"

namespace Quorvix::Framework {

ENGINE_DEFINE_TYPE(UI_Color, "UI_Color") {
    type.Field("graphic", &UI_Color::graphic)
        .Field("fromColor", &UI_Color::fromColor)
        .Field("toColor", &UI_Color::toColor)
        .Field("duration", &UI_Color::duration)
        .Field("tweenType", &UI_Color::tweenType)
        .Field("loopCount", &UI_Color::loopCount)
        .Field("usePingPong", &UI_Color::usePingPong)
        .Field("useCustomInitialColor", &UI_Color::useCustomInitialColor)
        .Field("initialColor", &UI_Color::initialColor);
}

ENGINE_DEFINE_TYPE(UI_DelayedCall, "UI_DelayedCall") {
    type.Field("delay", &UI_DelayedCall::delay);
}

void UI_Color::OnCreate() {
    // With a custom colour, or without a graphic, the configured initialColor stays as it is.
    if (!useCustomInitialColor && graphic) initialColor = graphic->GetColor();
}

UIAnimation* UI_Color::PlayAnimation() {
    auto* tweens = Tweens();
    if (!tweens || ReportMissing(!graphic, "graphic")) return nullptr;
    // The closure keeps its own reference and tests it at every step, so assigning another graphic
    // later does not redirect a running tween.
    engine::Ref<engine::Graphic> target = graphic;
    engine::Tween& tween = tweens->Value(fromColor, toColor, duration, [target](engine::Color c) {
        if (target) target->SetColor(c);
    });
    tween.BindTo(&gameObject()).SetEase(tweenType);
    // With loopCount 3 the colour makes three passes, each from fromColor; with usePingPong as
    // well it makes six, there and back three times.
    ApplyLoops(tween, loopCount, usePingPong);
    AddTween(tween);
    return this;
}

void UI_Color::ResetState() {
    if (ReportMissing(!graphic, "graphic")) return;
    graphic->SetColor(initialColor);
}

namespace {
// One empty action serves every delayed call.
const std::function<void()>& EmptyAction() {
    // Static, so the returned reference stays valid after the call.
    static const std::function<void()> empty = [] {};
    return empty;
}
}  // namespace

UIAnimation* UI_DelayedCall::PlayAnimation() {
    auto* tweens = Tweens();
    if (!tweens) return nullptr;
    // The action can be empty because the end of the wait is reported by the handler AddTween
    // sets.
    engine::Tween& tween = tweens->DelayedCall(delay, EmptyAction());
    tween.BindTo(&gameObject());
    AddTween(tween);
    return this;
}

}  // namespace Quorvix::Framework
