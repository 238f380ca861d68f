/*
 * Defines the runtime types of both manager bases, registering no fields.
 */
#include "framework/core/manager.h"

#include "engine/core/type_builder.h"

namespace Quorvix::Framework {

ENGINE_DEFINE_TYPE(Manager, "Manager") {}
ENGINE_DEFINE_TYPE(PersistentManager, "PersistentManager") {}

}  // namespace Quorvix::Framework
