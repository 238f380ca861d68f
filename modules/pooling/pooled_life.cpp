#include "modules/pooling/pooled_life.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "engine/tween/tween_system.h"

namespace Quorvix::Modules {

namespace {

// Walks the transforms rather than collecting components, so that a hand-out allocates nothing.
template <class Visit>
void ForEachObject(engine::GameObject& object, const Visit& visit) {
    visit(object);
    for (engine::Transform* child : object.transform().children()) ForEachObject(child->gameObject(), visit);
}

}  // namespace

void BeginLifeOf(engine::GameObject& root) {
    ForEachObject(root, [](engine::GameObject& object) {
        object.BeginLife();
        for (const auto& component : object.components()) component->BeginLife();
    });
}

void EndLifeOf(engine::GameObject& root) {
    engine::World& world = root.world();
    auto* tweens = world.Get<engine::TweenSystem>();
    ForEachObject(root, [&](engine::GameObject& object) {
        if (tweens) tweens->CancelAllOwnedBy(object);
        object.EndLife();
        for (const auto& component : object.components()) {
            if (tweens) tweens->CancelAllOwnedBy(*component);
            world.routines().StopAllOwnedBy(component.get());
            component->EndLife();
            // A copy handed out again starts at rest, not with the speed it had when returned.
            if (auto* body = engine::Cast<engine::RigidBody>(component.get())) {
                body->SetVelocity({0, 0, 0});
                body->SetAngularVelocity({0, 0, 0});
            }
        }
    });
}

}  // namespace Quorvix::Modules
