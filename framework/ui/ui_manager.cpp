#include "framework/ui/ui_manager.h"

#include "engine/core/type_builder.h"

namespace Quorvix::Framework {

ENGINE_DEFINE_TYPE(UIManager, "UIManager") {}

}  // namespace Quorvix::Framework
