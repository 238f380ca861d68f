// The game scene's configuration: the colour palette shared by buckets, pole, pickups and gates,
// the track-element materials and the balance threshold.
//
// The first configuration created becomes the class-wide Instance and fills the palette; a later
// one, while the first is alive, destroys its own scene object. The instance and the palette
// (colour to material) are kept by the world, so both end with it.
#pragma once

#include <cstdint>
#include <map>

#include "engine/core/ref.h"
#include "engine/core/single_instance.h"
#include "engine/render/material.h"
#include "framework/core/manager.h"
#include "game/config/colors.h"

class GameConfigManager : public Quorvix::Framework::Manager {
    ENGINE_OBJECT(GameConfigManager, Quorvix::Framework::Manager)

    // The registered configuration, or null.
    static GameConfigManager* Instance() { return engine::SingleInstance<GameConfigManager>::Get(); }
    // The palette material of a colour; null when the palette has no entry for it.
    static engine::MaterialRef GetMaterial(Colors color);
    // The palette colour of a colour, or `fallback` when the palette has no material for it.
    static engine::Color GetColor(Colors color, engine::Color fallback = engine::Color::White());

    // Offered to level content; nothing in the game reads them.
    const engine::MaterialRef& LeftElementsMaterial() const { return leftElementsColor; }
    const engine::MaterialRef& RightElementsMaterial() const { return rightElementsColor; }
    int32_t NWeightBeforeShaking() const { return nWeightBeforeShaking; }

    engine::MaterialRef leftElementsColor;
    engine::MaterialRef rightElementsColor;
    engine::MaterialRef yellow;
    engine::MaterialRef blue;
    engine::MaterialRef purple;
    engine::MaterialRef red;
    // Weight difference above which the runner sweats and the heavier bucket spills paint.
    int32_t nWeightBeforeShaking = 10;

    void Validate(engine::ValidationReport& report) const override;


protected:
    void OnCreate() override;

};
