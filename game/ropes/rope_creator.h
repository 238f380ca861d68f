// A tightrope: lays out a row of rope segments on its first frame; a collider on layer 0 entering
// its trigger switches the character to rope mode, and coming within 0.5 units of the last
// segment switches it back to move mode.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/template.h"

class RopeCreator : public engine::Component {
    ENGINE_OBJECT(RopeCreator, engine::Component)

    // The layer an entering collider's object must be on.
    static constexpr int PLAYER_LAYER = 0;
    // How close, in world units, the character must come to the last segment to leave the rope.
    static constexpr float kEndDistance = 0.5f;

    bool IsTrigger() const { return isTrigger; }
    void Validate(engine::ValidationReport& report) const override;
    const engine::Vec3& LastRopPos() const { return lastRopPos; }

    // One rope segment.
    engine::TemplateRef ropePrefab;
    int32_t nRopeToSpawn = 0;

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    // True while the character is on this rope.
    bool isTrigger = false;
    // World position of the last segment.
    engine::Vec3 lastRopPos{0, 0, 0};
};
