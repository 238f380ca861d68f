// The balance pole the runner carries: it holds the two buckets, shows their colours at its ends
// and knocks loose the blocks of shape obstacles that its trigger touches.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/bar/color_bucket.h"

namespace engine {
class GameObject;
}

class Bar : public engine::Component {
    ENGINE_OBJECT(Bar, engine::Component)

    // Sets the pole's world rotation to identity.
    void Reset();

    ColorBucket* LeftBucket() const { return leftBucket.get(); }
    ColorBucket* RightBucket() const { return rightBucket.get(); }

    // Raised when the pole has hit a block of a shape obstacle (once per entering collider).
    engine::Event<> OnShapeObstacleHit;
    // Offered to listeners; the pole itself never raises it.
    engine::Event<> OnConstructionPlotHit;

    engine::Ref<ColorBucket> leftBucket;
    engine::Ref<ColorBucket> rightBucket;
    // Object whose renderer has two materials: index 1 shows the left bucket's colour, index 0 the
    // right bucket's.
    engine::Ref<engine::GameObject> materialHolder;

    void Validate(engine::ValidationReport& report) const override;

protected:
    void OnFirstFrame() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void OnBucketColorChange(ColorBucket& bucket, Colors color);
};
