/*
 * Knocks a plot away when the character runs into it. Trigger entries are filtered by character,
 * then layer, then object name; one that passes is traced, reported to the character's bar and
 * turned into a push on the plot's body. The trigger is then switched off, so a plot counts a
 * single hit. OnCreate stores the RigidBody that the push needs, and Create builds a plot from a
 * template.
 */
#include "game/plots/construction_plot.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shape_colliders.h"
#include "framework/debug/debug.h"
#include "game/character/runner_character.h"
#include "game/plots/construction_plot_config.h"

using Quorvix::Debug;

ENGINE_DEFINE_TYPE(ConstructionPlot, "ConstructionPlot") {
    type.Field("boxCollider", &ConstructionPlot::boxCollider)
        .Field("PLAYER_LAYER", &ConstructionPlot::PLAYER_LAYER);
}

ENGINE_DEFINE_TYPE(ConstructionPlotConfig, "ConstructionPlotConfig") {
    type.Field("constructionPlotPrefab", &ConstructionPlotConfig::constructionPlotPrefab);
}

// Callers must check the result: an unset template gives null.
engine::GameObject* ConstructionPlot::Create(engine::World& world,
                                             const engine::TemplateRef& constructionPlotPrefab) {
    if (!constructionPlotPrefab) {
        Debug::LogError("No construction plot template is set: no plot is created.");
        return nullptr;
    }
    return world.Instantiate(*constructionPlotPrefab);
}

void ConstructionPlot::Validate(engine::ValidationReport& report) const {
    if (!boxCollider) report.Problem(*this, "boxCollider must be set (the plot's trigger)");
    // Worth catching at edit time, because during play OnHit only logs a missing body and carries
    // on.
    if (!GetComponent<engine::RigidBody>())
        report.Problem(*this, "a construction plot needs a RigidBody on its object");
}

void ConstructionPlot::OnCreate() {
    rb.Reset(GetComponent<engine::RigidBody>());
}

void ConstructionPlot::OnTriggerEnter(engine::Collider& other) {
    // Reset on every entry, so a collider that belongs to no character clears the reference again.
    runnerCharacter.Reset(other.gameObject().GetComponentInParent<RunnerCharacter>(true));
    auto* character = runnerCharacter.get();
    if (!character) return;
    // The layer is read from the object that holds RunnerCharacter, while the name below is that
    // of the entering collider's object.
    if (character->gameObject().layer() != PLAYER_LAYER) return;
    // Only the character's sphere knocks plots over; its other parts pass through.
    if (other.gameObject().name() != "Sphere") return;
    // Points from the sphere to the plot, so the push drives the plot away from the character. It
    // is not normalised: an offset of (0, 0, 2) becomes an impulse of (0, 0, 3) in OnHit, and a
    // larger offset pushes harder.
    const engine::Vec3 direction = transform().position() - other.transform().position();
    world().trace().Write("plot_hit", {{"object", gameObject().name()}});
    // The bar is told before the push, and so also when the plot has no RigidBody to move.
    character->Bar_OnConstructionPlotHit();
    OnHit(direction);
}

void ConstructionPlot::OnHit(const engine::Vec3& direction) {
    if (auto* body = rb.get()) {
        // Must come before the impulse, which a kinematic body would ignore.
        body->SetKinematic(false);
        body->AddImpulse(direction * 1.5f);
    } else {
        Debug::LogError("The construction plot has no RigidBody: it is not knocked away.", this);
    }
    if (auto* trigger = boxCollider.get())
        trigger->SetEnabled(false);
    else
        Debug::LogError("The construction plot's boxCollider is not set: it can be hit again.", this);
}
