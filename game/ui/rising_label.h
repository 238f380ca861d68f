// A short-lived UI label that rises and fades out from where it is put, every time it is handed
// out from its pool (or once, on creation, when it is not pooled). The rise starts from wherever
// the label stands at its first frame, so whoever hands it out may place it after the hand-out.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

#include <utility>
#include <vector>

namespace engine {
class Text;
}

class RisingLabel : public engine::Component {
    ENGINE_OBJECT(RisingLabel, engine::Component)

    // Starts the rise again.
    void Rise();

    // Screen pixels risen over `duration`.
    float risePixels = 140;
    // Seconds; the label is transparent at the end.
    float duration = 0.7f;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void Validate(engine::ValidationReport& report) const override;

private:
    // Every text of the label with its colour as the template gives it.
    std::vector<std::pair<engine::Ref<engine::Text>, engine::Color>> texts;
    engine::Vec3 base{0, 0, 0};
    float elapsed = 0;
    bool rising = false;
    bool baseTaken = false;
};
