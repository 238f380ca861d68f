/*
 * Puts registered components back to their starting state on request. ResetAll calls the virtual
 * OnReset of each one; a subclass restores its own state first and then calls the base, which
 * tells the listeners.
 */
#include <vector>

#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "modules/reset/resetable_manager.h"
#include "modules/reset/transform_resetable.h"

namespace Quorvix::Modules {

ENGINE_DEFINE_TYPE(Resetable, "Resetable") {
    type.Field("onResetEvent", &Resetable::onResetEvent).Method("OnReset", &Resetable::OnReset);
}
ENGINE_DEFINE_TYPE(TransformResetable, "TransformResetable") {
    type.Field("initialPosition", &TransformResetable::initialPosition)
        .Field("initialRotation", &TransformResetable::initialRotation);
}
ENGINE_DEFINE_TYPE(ResetableManager, "ResetableManager") {
    type.Method("ResetAll", &ResetableManager::ResetAll);
}

void Resetable::OnReset() {
    onReset.Raise(*this);
    onResetEvent.Invoke();
}

void TransformResetable::OnCreate() {
    // Recording overwrites whatever the two fields held before, so the placement at creation is
    // what a reset restores.
    Resetable::OnCreate();
    initialPosition = transform().position();
    initialRotation = transform().rotation();
}

void TransformResetable::OnReset() {
    transform().SetPosition(initialPosition);
    transform().SetRotation(initialRotation);
    Resetable::OnReset();
}

void ResetableManager::ResetAll() {
    // The copy holds references rather than raw pointers: an element destroyed by an earlier reset
    // tests false below and is skipped, and one registered during the loop waits for the next
    // ResetAll.
    std::vector<engine::Ref<Resetable>> elements(registeredElements.begin(), registeredElements.end());
    for (const auto& e : elements)
        if (e) e->OnReset();
}

}  // namespace Quorvix::Modules
