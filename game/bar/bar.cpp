/*
 * Keeps the pole's two ends painted in the colours of its buckets and passes trigger hits on to
 * obstacle blocks. On its first frame it subscribes to both buckets, and from then on a colour
 * change puts the palette material into that bucket's slot of the shared renderer. Hits take a
 * separate path that leaves the colours alone.
 */
#include "game/bar/bar.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "framework/debug/debug.h"
#include "game/config/game_config_manager.h"
#include "game/obstacles/shape_bloc_obstacle.h"

ENGINE_DEFINE_TYPE(Bar, "Bar") {
    type.Field("leftBucket", &Bar::leftBucket)
        .Field("rightBucket", &Bar::rightBucket)
        .Field("materialHolder", &Bar::materialHolder)
        .Method("Reset", &Bar::Reset);
}

void Bar::Reset() {
    transform().SetRotation(engine::IdentityRotation());
}

void Bar::OnFirstFrame() {
    for (auto* bucket : {leftBucket.get(), rightBucket.get()}) {
        if (!bucket) {
            Quorvix::Debug::LogError("Bar: a bucket is not set; its colour will not show on the pole.", this);
            continue;
        }
        bucket->OnColorChange.Add(this, &Bar::OnBucketColorChange);
        // A bucket whose first frame came before ours has already announced its colour.
        OnBucketColorChange(*bucket, bucket->CurrentColor());
    }
}

void Bar::OnBucketColorChange(ColorBucket& bucket, Colors color) {
    auto* holder = materialHolder.get();
    auto* renderer = holder ? holder->GetComponent<engine::Renderer>() : nullptr;
    auto palette = GameConfigManager::GetMaterial(color);
    if (!renderer || !palette) return;
    size_t slot = &bucket == leftBucket.get() ? 1 : 0;
    auto materials = renderer->materials();
    // A renderer with one material still shows the right bucket in slot 0; only the left bucket's
    // slot 1 is refused.
    if (slot >= materials.size()) {
        Quorvix::Debug::LogWarning("Bar: the pole's renderer has fewer than two materials.", this);
        return;
    }
    materials[slot] = palette;
    renderer->SetMaterials(materials);
}

void Bar::OnTriggerEnter(engine::Collider& other) {
    // The search goes up through the parents, so a collider on a child of the block counts, and
    // two such colliders give two hits.
    auto* block = other.gameObject().GetComponentInParent<ShapeBlocObstacle>();
    if (!block) return;
    block->OnHit();
    OnShapeObstacleHit.Raise();
}

void Bar::Validate(engine::ValidationReport& report) const {
    if (!leftBucket || !rightBucket) report.Problem(*this, "leftBucket and rightBucket must both be set");
    // With one bucket on both sides the slot test above picks 1 each time, and slot 0 is never
    // painted.
    if (leftBucket && leftBucket == rightBucket)
        report.Problem(*this, "leftBucket and rightBucket are the same bucket");
}
