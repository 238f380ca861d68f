/*
 * Builds a rope from copies of one template and moves the character in and out of rope mode. The
 * first frame places the segments and remembers where the last one stands. A trigger entry then
 * sets isTrigger, and while it is set each update measures the character's distance to that
 * remembered point. The flag is what links entry and exit, so updates do nothing before an entry.
 */
#include "game/ropes/rope_creator.h"

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/validation_ranges.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "framework/core/game_instance.h"
#include "framework/debug/debug.h"
#include "game/character/runner_character.h"
#include "game/ropes/rendered_bounds.h"

using Quorvix::Debug;
using Quorvix::Framework::GameInstance;

ENGINE_DEFINE_TYPE(RopeCreator, "RopeCreator") {
    type.Field("ropePrefab", &RopeCreator::ropePrefab).Field("nRopeToSpawn", &RopeCreator::nRopeToSpawn);
}

void RopeCreator::Validate(engine::ValidationReport& report) const {
    // A rope with no segments to lay out may go without a template.
    if (nRopeToSpawn > 0 && !ropePrefab) report.Problem(*this, "ropePrefab must be set to lay out segments");
    engine::CheckRange(report, *this, "nRopeToSpawn", nRopeToSpawn, 0, 1000);
    if (!GetComponent<engine::Collider>())
        report.Problem(*this, "a rope needs a trigger collider on its object");
}

void RopeCreator::OnFirstFrame() {
    // Checked again at run time because the loop below dereferences the template.
    if (nRopeToSpawn > 0 && !ropePrefab) {
        Debug::LogError("The rope has no ropePrefab: no segment is laid out.", this);
        return;
    }
    for (int32_t i = 0; i < nRopeToSpawn; ++i) {
        engine::GameObject* segment = world().Instantiate(*ropePrefab);
        if (!segment) return;
        const auto bounds = RenderedWorldBounds(*segment);
        // The depth is the segment's extent along the world z axis as instantiated, measured
        // before it is moved. A segment that draws nothing has depth 0, which puts the copies on
        // top of one another at the rope's own position.
        const float depth = bounds ? bounds->size().z : 0.0f;
        // Steps of 0.8 of the depth make neighbours overlap by a fifth when the rope runs along z:
        // segments 2 units deep start at 0, 1.6, 3.2 and so on.
        const engine::Vec3 position =
            transform().position() + transform().forward() * (static_cast<float>(i) * 0.8f * depth);
        segment->transform().SetPosition(position);
        segment->transform().SetParent(&transform(), true);
        if (i == nRopeToSpawn - 1) lastRopPos = segment->transform().position();
    }
}

void RopeCreator::OnTriggerEnter(engine::Collider& other) {
    // The collider serves only as a filter by layer; the character itself comes from GameInstance.
    if (other.gameObject().layer() != PLAYER_LAYER) return;
    isTrigger = true;
    auto* character = GameInstance::GetCharacter<RunnerCharacter>();
    if (!character) {
        Debug::LogError("There is no runner character to put on the rope.", this);
        return;
    }
    character->SetModeRope();
    // Written after SetModeRope, so the trace holds the forces as they stand once the mode has
    // changed.
    world().trace().Write("rope_enter",
                          {{"object", gameObject().name()},
                           {"attraction", character->CurrentRopeAttractForce()},
                           {"pull", character->CurrentRopeAttractForce() * character->forceAttractScale},
                           {"push", character->userForce},
                           {"limit", character->maxRotationToDie}});
}

void RopeCreator::OnUpdate() {
    if (!isTrigger) return;
    auto* character = GameInstance::GetCharacter<RunnerCharacter>();
    if (!character) return;
    if (glm::distance(character->transform().position(), lastRopPos) < kEndDistance) {
        // Clearing the flag makes the switch back to move mode happen once per entry, not on each
        // frame spent near the end.
        isTrigger = false;
        character->SetModeMove();
        world().trace().Write("rope_exit", {{"object", gameObject().name()}});
    }
}
