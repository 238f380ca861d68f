/*
 * Registers a small family of panel types as engine types; the win and lose panels share the end
 * panel as their base.
 */
#include "framework/ui/t1_panels.h"

#include "engine/core/type_builder.h"

namespace Quorvix::Framework {

ENGINE_DEFINE_TYPE(T1BaseUIPanel, "T1BaseUIPanel") {}
ENGINE_DEFINE_TYPE(T1StartUIPanel, "T1StartUIPanel") {}
ENGINE_DEFINE_TYPE(T1PlayingUIPanel, "T1PlayingUIPanel") {}
ENGINE_DEFINE_TYPE(T1EndUIPanel, "T1EndUIPanel") {}
ENGINE_DEFINE_TYPE(T1WinUIPanel, "T1WinUIPanel") {}
ENGINE_DEFINE_TYPE(T1LoseUIPanel, "T1LoseUIPanel") {}

}  // namespace Quorvix::Framework
