/*
 * Gives a block its number and label colour from the ShapeObstacle around it, then handles the
 * pole's hits. On the first frame the block takes the obstacle's score for its side, writes it on
 * its labels and copies it into its own ScorableAdd, so the number shown and the number gained
 * agree. A hit releases the pieces to physics and sets hasBeenHit, which the obstacle reads
 * through HasBeenHit.
 */
#include "game/obstacles/shape_bloc_obstacle.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "engine/text/text_mesh.h"
#include "framework/debug/debug.h"
#include "game/obstacles/shape_obstacle.h"
#include "modules/scoring/scorable.h"

ENGINE_DEFINE_TYPE(ShapeBlocObstacle, "ShapeBlocObstacle") {
    type.Field("rigidbodies", &ShapeBlocObstacle::rigidbodies)
        .Field("texts", &ShapeBlocObstacle::texts)
        .Field("isLeftBlock", &ShapeBlocObstacle::isLeftBlock)
        .Field("blueColor", &ShapeBlocObstacle::blueColor)
        .Field("yellowColor", &ShapeBlocObstacle::yellowColor)
        .Field("hasBeenHit", &ShapeBlocObstacle::hasBeenHit)
        .Field("onFirstHitEvent", &ShapeBlocObstacle::onFirstHitEvent);
}

void ShapeBlocObstacle::Validate(engine::ValidationReport& report) const {
    if (!gameObject().GetComponentInParent<ShapeObstacle>(true))
        report.Problem(*this, "a block must be inside a ShapeObstacle (on it or below it)");
}

void ShapeBlocObstacle::OnFirstFrame() {
    auto* obstacle = gameObject().GetComponentInParent<ShapeObstacle>(true);
    if (!obstacle) {
        Quorvix::Debug::LogError("This block is not inside a ShapeObstacle: its labels stay as they are.",
                                 this);
        // Leaving here also keeps the scoreGain that a ScorableAdd on this block already has.
        return;
    }
    // With a leftScore of 5 and a rightScore of 3, a left block shows and gains 5 in blueColor, a
    // right one 3 in yellowColor.
    const int32_t score = isLeftBlock ? obstacle->LeftScore() : obstacle->RightScore();
    const engine::Color color = isLeftBlock ? blueColor : yellowColor;
    for (const auto& label : texts) {
        if (auto* text = label.get()) {
            text->SetText(std::to_string(score));
            text->color = color;
        }
    }
    // The number on the block is the one it adds when hit, whatever the template's default.
    if (auto* scorable = GetComponent<Quorvix::Modules::ScorableAdd>())
        scorable->scoreGain = static_cast<float>(score);
}

void ShapeBlocObstacle::OnHit() {
    for (const auto& piece : rigidbodies) {
        if (auto* body = piece.get()) {
            // A kinematic body does not respond to impulses, so each piece is released before it
            // is pushed.
            body->SetKinematic(false);
            body->AddImpulse({0, 0, 1});
        }
    }
    // The flag is set before the event is raised, so a listener that reads HasBeenHit gets true,
    // and one that calls OnHit again cannot raise the event twice. A block that starts with
    // hasBeenHit set never raises it.
    const bool isFirstHit = !hasBeenHit;
    hasBeenHit = true;
    world().trace().Write("obstacle_hit", {{"object", gameObject().name()}, {"left", isLeftBlock}});
    if (isFirstHit) onFirstHitEvent.Invoke();
}
