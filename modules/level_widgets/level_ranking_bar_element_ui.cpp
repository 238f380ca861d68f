/*
 * Places one ranking marker along its parent's width and drives its animation. The bar that owns
 * the marker first resets it, then places it from a ratio, and later asks for the animation.
 * Nothing is stored here between calls.
 */
#include "modules/level_widgets/level_ranking_bar_element_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/ui/rect_transform.h"
#include "framework/debug/debug.h"

namespace Quorvix::Modules {

ENGINE_DEFINE_TYPE(LevelRankingBarElementUI, "LevelRankingBarElementUI") {
    type.Field("getAnimation", &LevelRankingBarElementUI::getAnimation);
}

engine::RectTransform* LevelRankingBarElementUI::Transform() const {
    return GetComponent<engine::RectTransform>();
}

void LevelRankingBarElementUI::SetPositionAtRatio(float ratio) {
    Debug::Assert(ratio >= 0 && ratio <= 1, "Provided ratio must be between 0 and 1.", this);
    engine::RectTransform* own = Transform();
    if (!own) {
        Debug::LogWarning("LevelRankingBarElementUI: the marker has no RectTransform to place.", this);
        return;
    }
    // The marker's own width is taken off so that it stays inside the parent at both ends. With a
    // parent 200 wide and a marker 20 wide, ratio 0 gives -90, ratio 0.75 gives 45 and ratio 1
    // gives 90.
    const float parentWidth = own->ParentRect().size.x;
    const float x = (parentWidth - own->size().x) * (ratio - 0.5f);
    own->SetAnchoredPosition({x, 0});
}

void LevelRankingBarElementUI::PlayGetAnimation() {
    if (auto* group = getAnimation.get())
        group->PlayAnimation();
    else
        Debug::LogWarning("LevelRankingBarElementUI: no getAnimation to play.", this);
}

void LevelRankingBarElementUI::ResetState() {
    auto* group = getAnimation.get();
    if (!group) return;
    // Cancelled first, so that no running animation is left to write over the state that the reset
    // restores.
    group->CancelAnimation(true);
    group->ResetState();
}

void LevelRankingBarElementUI::Validate(engine::ValidationReport& report) const {
    if (!getAnimation) report.Problem(*this, "getAnimation is not set");
    if (!Transform()) report.Problem(*this, "a ranking marker needs a RectTransform");
}

}  // namespace Quorvix::Modules
