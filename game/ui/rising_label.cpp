/*
 * Lifts a label and fades its texts along quadratic curves. OnCreate records the texts' colours,
 * then calls Rise or leaves that to the pool's hand-out event. Rise only resets state; OnUpdate
 * moves and fades until the duration has passed.
 */
#include "game/ui/rising_label.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/ui/text.h"
#include "modules/pooling/poolable.h"

using Quorvix::Modules::Poolable;

ENGINE_DEFINE_TYPE(RisingLabel, "RisingLabel") {
    type.Field("risePixels", &RisingLabel::risePixels).Field("duration", &RisingLabel::duration);
}

void RisingLabel::OnCreate() {
    // Colours are taken once, before any fade, so Rise can restore the full alpha.
    for (engine::Text* t : gameObject().GetComponentsInChildren<engine::Text>(true))
        texts.emplace_back(t, t->color);
    if (auto* poolable = GetComponent<Poolable>())
        poolable->onInstantiated.Add(this, [this](Poolable&) { Rise(); });
    else
        Rise();
}

void RisingLabel::Rise() {
    rising = true;
    baseTaken = false;
    elapsed = 0;
    for (auto& [t, color] : texts)
        if (t) t->color = color;
}

void RisingLabel::OnUpdate() {
    if (!rising) return;
    if (!baseTaken) {
        base = transform().position();
        baseTaken = true;
    }
    elapsed += time().deltaTime;
    // A zero, negative or non-finite duration gives 1, which ends the rise on its first update.
    const float f = duration > 0 && std::isfinite(duration) ? std::clamp(elapsed / duration, 0.f, 1.f) : 1.f;
    // At f = 0.5 this is 0.75: 105 of 140 pixels, with alpha at a quarter.
    const float up = 1 - (1 - f) * (1 - f);  // fast at first, then settling
    const float rise = std::isfinite(risePixels) ? risePixels : 0;
    transform().SetPosition(base + engine::Vec3(0, rise * up, 0));
    for (auto& [t, color] : texts) {
        if (!t) continue;
        engine::Color c = color;
        // Scaled from the recorded alpha; scaling the current one would compound every frame.
        c.a = color.a * (1 - f) * (1 - f);
        t->color = c;
    }
    if (f >= 1) rising = false;
}

void RisingLabel::Validate(engine::ValidationReport& report) const {
    if (!std::isfinite(risePixels)) report.Problem(*this, "risePixels must be a number");
    if (!std::isfinite(duration) || duration < 0) report.Problem(*this, "duration must be 0 or more seconds");
}
