/*
 * Numbers objects from one shared counter that starts at 1, and registers the root type on the
 * first request.
 */
#include "engine/core/object.h"

#include "engine/core/type_builder.h"

namespace engine {

namespace {
uint64_t nextInstanceId = 1;
}

Object::Object() : instanceId_(nextInstanceId++) {}

const TypeInfo& Object::StaticType() {
    static const TypeInfo& info =
        TypeRegistry::Instance().Define<Object>("Object", nullptr, [](TypeBuilder<Object>&) {});
    return info;
}

}  // namespace engine
