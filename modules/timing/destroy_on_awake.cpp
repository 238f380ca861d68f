/*
 * Hands the component itself, not its game object, to the world's Destroy from the creation
 * callback.
 */
#include "modules/timing/destroy_on_awake.h"

#include "engine/core/type_builder.h"
#include "engine/core/world.h"

namespace Quorvix::Modules {

ENGINE_DEFINE_TYPE(DestroyOnAwake, "DestroyOnAwake") {}

void DestroyOnAwake::OnCreate() {
    world().Destroy(this);
}

}  // namespace Quorvix::Modules
