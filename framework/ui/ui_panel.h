// A panel: a scene object holding a full-screen group of UI widgets, shown and hidden as a whole.
#pragma once

#include "engine/core/component.h"

namespace Quorvix::Framework {

class UIManager;

class UIPanel : public engine::Component {
    ENGINE_OBJECT(UIPanel, engine::Component)

    // Activates the panel's object when `isVisible`, deactivates it otherwise (which hides the whole
    // widget tree and stops its components).
    virtual void SetVisibility(bool isVisible);

    // Makes this panel the current one of its UI manager, for scene-wired events (buttons). The
    // manager is the nearest one above the panel, else the current gameflow manager's; without one
    // the call is reported and does nothing.
    void ShowThroughUIManager();

protected:
    UIPanel() = default;
    UIManager* FindUIManager() const;
};

}  // namespace Quorvix::Framework
