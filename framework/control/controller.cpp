#include "framework/control/controller.h"

#include "engine/core/type_builder.h"

namespace Quorvix::Framework {

ENGINE_DEFINE_TYPE(Controller, "Controller") {}

void Controller::OnCreate() {
    thisType = &GetType();
}

}  // namespace Quorvix::Framework
