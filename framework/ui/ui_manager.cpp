#include "framework/ui/ui_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "framework/debug/debug.h"
#include "framework/ui/ui_panel.h"

namespace Quorvix::Framework {

ENGINE_DEFINE_TYPE(UIManager, "UIManager") {
    type.Method("HideCurrentPanel", &UIManager::HideCurrentPanel);
}

void UIManager::OnCreate() {
    Controller::OnCreate();
    mainCanvas.Reset(GetComponent<engine::Canvas>());
    if (!mainCanvas) Debug::LogWarning("UIManager: there is no Canvas on the UI manager's object.", this);
}

void UIManager::ShowPanel(UIPanel* panel) {
    // Compared by identity, so an empty handle and a null panel count as the same.
    if (currentPanel.get() == panel) return;
    if (UIPanel* previous = currentPanel.get()) previous->SetVisibility(false);
    currentPanel.Reset(panel);
    if (panel) panel->SetVisibility(true);
}

}  // namespace Quorvix::Framework
