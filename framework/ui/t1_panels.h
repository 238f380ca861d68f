// Plain panels not bound to game states: they appear only when shown through
// UIManager::ShowPanel (from game code or scene-wired UI events) and carry no behaviour of their
// own beyond UIPanel's showing and hiding. The classes give a scene's panels their identity.
#pragma once

#include "framework/ui/ui_panel.h"

namespace Quorvix::Framework {

class T1BaseUIPanel : public UIPanel {
    ENGINE_OBJECT(T1BaseUIPanel, UIPanel)
    T1BaseUIPanel() = default;
};

class T1StartUIPanel : public T1BaseUIPanel {
    ENGINE_OBJECT(T1StartUIPanel, T1BaseUIPanel)
};

class T1PlayingUIPanel : public T1BaseUIPanel {
    ENGINE_OBJECT(T1PlayingUIPanel, T1BaseUIPanel)
};

class T1EndUIPanel : public T1BaseUIPanel {
    ENGINE_OBJECT(T1EndUIPanel, T1BaseUIPanel)
};

class T1WinUIPanel : public T1EndUIPanel {
    ENGINE_OBJECT(T1WinUIPanel, T1EndUIPanel)
};

class T1LoseUIPanel : public T1EndUIPanel {
    ENGINE_OBJECT(T1LoseUIPanel, T1EndUIPanel)
};

}  // namespace Quorvix::Framework
