// The scene's UI manager: a controller of the gameflow manager that owns the scene's UI canvas and
// keeps track of the one current panel. Its object is the canvas, under which UI elements made at
// run time are placed.
//
// The current panel only follows ShowPanel; panels bound to game states show and hide themselves
// without changing it.
#pragma once

#include "engine/core/ref.h"
#include "engine/ui/canvas.h"
#include "framework/control/controller.h"
#include "framework/ui/ui_panel.h"

namespace Quorvix::Framework {

class UIManager : public Controller {
    ENGINE_OBJECT(UIManager, Controller)

    // The canvas on this manager's own object, taken on creation; null when there is none.
    engine::Canvas* MainCanvas() const { return mainCanvas.get(); }
    UIPanel* CurrentPanel() const { return currentPanel.get(); }

    // Makes `panel` (may be null) the current panel: hides the previous one, then shows it. Asking
    // for the panel that is already current does nothing, so its animation is not restarted.
    void ShowPanel(UIPanel* panel);
    // ShowPanel(nullptr), for scene-wired events (which cannot pass a reference).
    void HideCurrentPanel() { ShowPanel(nullptr); }

protected:
    UIManager() = default;
    // The controller's creation step, then takes the canvas of its own object.
    void OnCreate() override;

    engine::Ref<engine::Canvas> mainCanvas;
    engine::Ref<UIPanel> currentPanel;
};

}  // namespace Quorvix::Framework
