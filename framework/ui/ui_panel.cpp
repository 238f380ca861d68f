/*
 * Shows or hides a panel by switching its whole object, directly or through a UI manager, whose
 * ShowPanel calls back into SetVisibility.
 */
#include "framework/ui/ui_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "framework/core/game_instance.h"
#include "framework/debug/debug.h"
#include "framework/ui/ui_manager.h"

namespace Quorvix::Framework {

ENGINE_DEFINE_TYPE(UIPanel, "UIPanel") {
    type.Method("ShowThroughUIManager", &UIPanel::ShowThroughUIManager);
}

void UIPanel::SetVisibility(bool isVisible) {
    gameObject().SetActive(isVisible);
}

UIManager* UIPanel::FindUIManager() const {
    // The search includes inactive objects, since a panel asking to be shown is usually hidden.
    if (auto* own = gameObject().GetComponentInParent<UIManager>(true)) return own;
    return GameInstance::GetUIManager<UIManager>();
}

void UIPanel::ShowThroughUIManager() {
    UIManager* manager = FindUIManager();
    if (!manager) {
        Debug::LogWarning("UIPanel: no UI manager to show this panel through.", this);
        return;
    }
    // Going through the manager also hides the panel that was current before.
    manager->ShowPanel(this);
}

}  // namespace Quorvix::Framework
