// A paint bucket hanging at one end of the balance pole: its colour, its whole-number weight, the
// weight label, the growth of its size with the weight and the paint spill when it is the heavier
// bucket by too much.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/config/colors.h"

namespace engine {
class Transform;
class GameObject;
class TextMesh;
class ParticleSystem;
}  // namespace engine

class ColorBucket : public engine::Component {
    ENGINE_OBJECT(ColorBucket, engine::Component)

    // Adds `weight` (negative takes away); the weight never goes below 0. Updates the label and
    // sets the scale to 1 + scalePerWeight x weight on every axis.
    void AddWeight(int32_t weight);
    // Takes `weight` away (never below 0) and updates the label; the scale stays as it was until
    // the next AddWeight.
    void RemoveWeight(int32_t weight);
    // AddWeight(-CurrentWeight()): weight 0, label "0", scale 1.
    void ResetWeight();
    // Repaints the bucket (paint material, particles) and raises OnColorChange; the weight stays.
    void ModifyColor(Colors color);
    // ModifyColor(colorToUse).
    void ResetColor();

    int32_t CurrentWeight() const { return currentWeight; }
    Colors CurrentColor() const { return currentColor; }

    // Raised after every colour change, with the bucket and its new colour.
    engine::Event<ColorBucket&, Colors> OnColorChange;

    // Anchor on the pole where the bucket hangs; the bucket follows its world position.
    engine::Ref<engine::Transform> positionOnBar;
    // Object whose renderer's second material is the paint.
    engine::Ref<engine::GameObject> rendererHolder;
    // Shows the weight as a decimal number.
    engine::Ref<engine::TextMesh> currentWeightText;
    // The starting colour, taken again on every reset of the runner.
    Colors colorToUse = Colors::Yellow;
    // Growth of the scale per unit of weight.
    float scalePerWeight = 0.05f;
    // Paint spill, coloured like the bucket.
    engine::Ref<engine::ParticleSystem> colorParticles;

    void Validate(engine::ValidationReport& report) const override;

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    void OnWeightModified(float difference, ColorBucket* heavierBucket);
    void ShowWeight();

    int32_t currentWeight = 0;
    Colors currentColor = Colors::Yellow;
};
