/*
 * At creation, finds the SpriteRenderer of its own object and gives it one entry of the list. An
 * empty list or a missing renderer only logs a warning and leaves the sprite unassigned.
 */
#include "modules/cosmetics/random_sprite.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "framework/debug/debug.h"

namespace Quorvix::Modules {

ENGINE_DEFINE_TYPE(RandomSprite, "RandomSprite") {
    type.Field("randomSpriteList", &RandomSprite::randomSpriteList);
}

void RandomSprite::OnCreate() {
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    if (randomSpriteList.empty()) {
        Debug::LogWarning("newSprite is empty", this);
        return;
    }
    engine::SpriteRenderer* target = spriteRenderer.get();
    if (!target) {
        Debug::LogWarning("RandomSprite needs a SpriteRenderer on " + gameObject().name() + ".", this);
        return;
    }
    // The list is known to be non-empty here, so the range holds at least index 0; with three
    // sprites the bounds are 0 and 3, the upper one being the size and not an index.
    target->sprite = randomSpriteList[world().random().Range(0, static_cast<int>(randomSpriteList.size()))];
}

void RandomSprite::Validate(engine::ValidationReport& report) const {
    if (randomSpriteList.empty()) report.Problem(*this, "randomSpriteList is empty");
    if (!GetComponent<engine::SpriteRenderer>()) report.Problem(*this, "no SpriteRenderer on this object");
}

}  // namespace Quorvix::Modules
