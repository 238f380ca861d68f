/*
 * Reaches the transform, world, clock and routines through gameObject_, which must be set before
 * any of these calls because none checks it for null.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"

namespace engine {

ENGINE_DEFINE_TYPE(Component, "Component") {}

void ValidationReport::Problem(const Component& where, std::string message) {
    std::string path;
    // Walks from the object up to its root, putting each parent in front: Arm, then Body/Arm.
    for (const Transform* t = &where.transform(); t; t = t->parent())
        path = t->gameObject().name() + (path.empty() ? "" : "/" + path);
    problems_.push_back(path + " (" + where.GetType().Name() + "): " + message);
}

Transform& Component::transform() const {
    return gameObject_->transform();
}
World& Component::world() const {
    return gameObject_->world();
}
const Time& Component::time() const {
    return gameObject_->world().time();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before creation or after destruction only the flag changes, and the world is not told.
    if (created_ && !destroyed_) world().UpdateLiveness(this);
}

uint32_t Component::FindHooks() const {
    const TypeInfo& type = GetType();
    // The type's hook list is used only when it describes this exact class; otherwise all bits are
    // set, so no override is skipped.
    hooks_ = typeid(*this) == type.CppType() ? type.OverriddenHooks() : ~0u;
    hooksKnown_ = true;
    return hooks_;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return world().routines().Start(std::move(routine), this);
}
void Component::StopRoutine(RoutineHandle handle) {
    world().routines().Stop(handle);
}
void Component::StopAllRoutines() {
    world().routines().StopAllOwnedBy(this);
}

}  // namespace engine
