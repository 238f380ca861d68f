/*
 * Keeps one bucket's weight, colour and paint spill in step with what the player sees. A weight
 * change runs through a clamped sum, then the label and, when weight is added, the scale; a colour
 * change repaints material and particles before listeners hear of it. On the first frame the
 * bucket takes its starting colour and subscribes to the BarManager's weight event, which later
 * starts and stops the spill.
 */
#include "game/bar/color_bucket.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/text/text_mesh.h"
#include "framework/debug/debug.h"
#include "game/bar/bar_manager.h"
#include "game/config/game_config_manager.h"

ENGINE_DEFINE_TYPE(ColorBucket, "ColorBucket") {
    type.Field("positionOnBar", &ColorBucket::positionOnBar)
        .Field("rendererHolder", &ColorBucket::rendererHolder)
        .Field("currentWeightText", &ColorBucket::currentWeightText)
        .Field("colorToUse", &ColorBucket::colorToUse)
        .Field("scalePerWeight", &ColorBucket::scalePerWeight)
        .Field("colorParticles", &ColorBucket::colorParticles)
        .Method("ResetWeight", &ColorBucket::ResetWeight)
        .Method("ResetColor", &ColorBucket::ResetColor)
        .Method("ModifyColor", &ColorBucket::ModifyColor)
        .Method("AddWeight", &ColorBucket::AddWeight)
        .Method("RemoveWeight", &ColorBucket::RemoveWeight);
}

namespace {

// current + change, kept within 0..int32 max (a huge change saturates rather than wraps).
int32_t ClampedSum(int32_t current, int64_t change) {
    // The sum is made in 64 bits, where it cannot overflow: 2147483647 + 5 is clamped back to
    // 2147483647, and 3 + (-10) becomes 0.
    int64_t sum = static_cast<int64_t>(current) + change;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

void ColorBucket::OnFirstFrame() {
    currentColor = colorToUse;
    ModifyColor(colorToUse);
    // Without a manager the weight, label and scale still work; only the spill depends on this
    // subscription.
    if (auto* manager = BarManager::Instance())
        manager->OnWeightModified.Add(this, &ColorBucket::OnWeightModified);
    else
        Quorvix::Debug::LogError("ColorBucket: there is no BarManager; the bucket will not spill paint.",
                                 this);
}

void ColorBucket::OnUpdate() {
    // Only the position is taken from the anchor, so the bucket does not pick up the pole's tilt
    // here.
    if (auto* anchor = positionOnBar.get()) transform().SetPosition(anchor->position());
}

void ColorBucket::AddWeight(int32_t weight) {
    currentWeight = ClampedSum(currentWeight, weight);
    ShowWeight();
    // The scale is worked out from the total weight, not from the previous scale, so repeated
    // calls build up no error: at 0.05 per unit, weight 10 gives 1.5 and weight 0 gives 1.
    transform().SetLocalScale(engine::Vec3(1, 1, 1) *
                              (1 + scalePerWeight * static_cast<float>(currentWeight)));
}

void ColorBucket::RemoveWeight(int32_t weight) {
    // Widened before the minus sign, because the negation of the lowest int32 does not fit in an
    // int32.
    currentWeight = ClampedSum(currentWeight, -static_cast<int64_t>(weight));
    ShowWeight();
}

void ColorBucket::ResetWeight() {
    // The stored weight is never negative, so negating it cannot overflow. Going through AddWeight
    // matters: RemoveWeight would leave the bucket at its grown size.
    AddWeight(-currentWeight);
}

void ColorBucket::ResetColor() {
    ModifyColor(colorToUse);
}

void ColorBucket::ModifyColor(Colors color) {
    auto palette = GameConfigManager::GetMaterial(color);
    if (!palette)
        Quorvix::Debug::LogError("ColorBucket: the palette has no material for " + ColorName(color) +
                                     "; the paint keeps its colour.",
                                 this);

    auto* holder = rendererHolder.get();
    auto* renderer = holder ? holder->GetComponent<engine::Renderer>() : nullptr;
    if (palette && renderer) {
        auto materials = renderer->materials();
        if (materials.size() > 1 && materials[1]) {
            materials[1]->SetColor(palette->GetColor());
            renderer->SetMaterials(materials);
        } else {
            Quorvix::Debug::LogWarning("ColorBucket: the paint renderer has no second material.", this);
        }
    }

    currentColor = color;

    // Independent of the renderer above: the spill is recoloured even when the paint itself could
    // not be.
    if (auto* particles = colorParticles.get(); particles && palette)
        particles->rendererMaterial()->SetColor(palette->GetColor());

    const char* side = BarManager::SideOf(*this);
    world().trace().Write(
        "color_changed",
        {{"bucket", gameObject().name()}, {"side", side}, {"color", ColorName(currentColor)}});
    // Raised last, so a listener that asks for CurrentColor() already gets the new colour. It is
    // raised even when the colour is the same as before.
    OnColorChange.Raise(*this, currentColor);
}

void ColorBucket::ShowWeight() {
    if (auto* text = currentWeightText.get()) text->SetText(std::to_string(currentWeight));
}

void ColorBucket::OnWeightModified(float difference, ColorBucket* heavierBucket) {
    if (heavierBucket != this) return;
    auto* particles = colorParticles.get();
    if (!particles) return;
    auto* config = GameConfigManager::Instance();
    if (!config) {
        Quorvix::Debug::LogError("ColorBucket: there is no GameConfigManager; the paint spill is unchanged.",
                                 this);
        return;
    }
    // The limit itself does not spill: with a limit of 5, a difference of 5 stops the paint and 6
    // starts it. The IsPlaying checks keep each further weight update from starting a running
    // spill again.
    if (difference > static_cast<float>(config->nWeightBeforeShaking)) {
        if (!particles->IsPlaying()) particles->Play();
    } else if (particles->IsPlaying()) {
        particles->Stop();
    }
}

void ColorBucket::Validate(engine::ValidationReport& report) const {
    if (!positionOnBar) report.Problem(*this, "positionOnBar must be set: the bucket hangs from it");
    auto* holder = rendererHolder.get();
    if (!holder || !holder->GetComponent<engine::Renderer>())
        report.Problem(*this, "rendererHolder must be set to an object with a renderer: it shows the paint");
    if (!std::isfinite(scalePerWeight)) report.Problem(*this, "scalePerWeight must be a finite number");
}
