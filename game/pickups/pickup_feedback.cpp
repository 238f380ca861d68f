/*
 * Subscribes to the Pickable on its own object and, on a pick, asks the pool manager for a paint
 * splash and a score label near the pickup's position. The splash takes its tint from the picked
 * object's bucket colour, the label its number from the ScorableAdd beside this component. The two
 * effects are independent: either template may be unset, and failing to get one does not stop the
 * other.
 */
#include "game/pickups/pickup_feedback.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/text.h"
#include "framework/core/game_instance.h"
#include "framework/debug/debug.h"
#include "game/config/game_config_manager.h"
#include "game/pickups/color_bucket_pickable.h"
#include "modules/pooling/prefab_pool_manager.h"
#include "modules/scoring/scorable.h"

using Quorvix::Modules::Pickable;
using Quorvix::Modules::Poolable;
using Quorvix::Modules::PrefabPoolManager;

ENGINE_DEFINE_TYPE(PickupFeedback, "PickupFeedback") {
    type.Field("splashPrefab", &PickupFeedback::splashPrefab)
        .Field("scoreLabelPrefab", &PickupFeedback::scoreLabelPrefab)
        .Field("labelOffset", &PickupFeedback::labelOffset)
        .Field("labelAnchor", &PickupFeedback::labelAnchor);
}

void PickupFeedback::OnCreate() {
    // Without a Pickable on the object nothing is subscribed and the component stays idle.
    if (auto* pickable = GetComponent<Pickable>()) pickable->onPicked.Add(this, &PickupFeedback::OnPicked);
}

void PickupFeedback::OnPicked(Pickable& pickable, engine::GameObject*) {
    auto* pool = Quorvix::Framework::GameInstance::GetManager<PrefabPoolManager>(true);
    if (!pool) return;  // a scene without pooled effects
    const engine::Vec3 at = transform().position();

    if (splashPrefab) {
        if (Poolable* splash = pool->Instantiate(splashPrefab, at)) {
            // Other kinds of Pickable still get the splash, with the start colour its pooled copy
            // already has.
            if (auto* colored = engine::Cast<ColorBucketPickable>(&pickable)) {
                const engine::Color paint = GameConfigManager::GetColor(colored->BucketColor());
                for (auto* system : splash->gameObject().GetComponentsInChildren<engine::ParticleSystem>())
                    system->SetStartColor(paint);
            }
        }
    }

    if (scoreLabelPrefab) {
        Poolable* label =
            pool->InstantiateUIElementAtWorldPos<Poolable>(scoreLabelPrefab, at + labelOffset, labelAnchor);
        auto* scorable = GetComponent<Quorvix::Modules::ScorableAdd>();
        if (label && scorable) {
            // Rounded to the nearest whole number, halves away from zero: a gain of 2.5 reads
            // "+3". The text is written on every hand-out because a reused label can still show
            // the previous pickup's number.
            const std::string gain = "+" + std::to_string(std::lround(scorable->ScoreGain()));
            for (auto* text : label->gameObject().GetComponentsInChildren<engine::Text>())
                text->SetText(gain);
        }
    }
}
