/*
 * Registers the abstract loading screen type, with no fields of its own.
 */
#include "framework/loading/loading_screen.h"

#include "engine/core/type_builder.h"

namespace Quorvix::Framework {

ENGINE_DEFINE_TYPE(LoadingScreen, "LoadingScreen") {}

}  // namespace Quorvix::Framework
