/*
 * Keeps one config manager per world and gives the world a palette from colour to material. The
 * first manager to be created registers itself and fills the palette in OnCreate; a later one in
 * the same world destroys its own game object instead. GetMaterial and GetColor read the palette
 * through the current world, not through the manager's fields.
 */
#include "game/config/game_config_manager.h"

#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/validation_ranges.h"
#include "engine/core/world.h"

namespace {

// The palette of one world.
struct Palette {
    // Filled once from the manager's fields, so assigning another material to a field later does
    // not change it.
    std::map<Colors, engine::MaterialRef> colorToMaterial;
};

}  // namespace

ENGINE_DEFINE_TYPE(GameConfigManager, "GameConfigManager") {
    type.Field("leftElementsColor", &GameConfigManager::leftElementsColor)
        .Field("rightElementsColor", &GameConfigManager::rightElementsColor)
        .Field("yellow", &GameConfigManager::yellow)
        .Field("blue", &GameConfigManager::blue)
        .Field("purple", &GameConfigManager::purple)
        .Field("red", &GameConfigManager::red)
        .Field("nWeightBeforeShaking", &GameConfigManager::nWeightBeforeShaking);
}

void GameConfigManager::OnCreate() {
    Manager::OnCreate();
    GameConfigManager* instance = engine::SingleInstance<GameConfigManager>::In(world());
    if (instance && instance != this) {
        // The whole object goes, with whatever else it carries. Returning before the palette is
        // touched keeps the first manager's colours.
        world().Destroy(&gameObject());
        return;
    }
    engine::SingleInstance<GameConfigManager>::Set(world(), this);
    auto& colorToMaterial = world().Single<Palette>().colorToMaterial;
    colorToMaterial[Colors::Yellow] = yellow;
    colorToMaterial[Colors::Purple] = purple;
    colorToMaterial[Colors::Red] = red;
    colorToMaterial[Colors::Blue] = blue;
}

engine::MaterialRef GameConfigManager::GetMaterial(Colors color) {
    const engine::World* world = engine::World::Current();
    const Palette* palette = world ? world->FindSingle<Palette>() : nullptr;
    // With no current world, or no palette in it yet, callers get an empty reference.
    if (!palette) return nullptr;
    auto it = palette->colorToMaterial.find(color);
    return it == palette->colorToMaterial.end() ? nullptr : it->second;
}

engine::Color GameConfigManager::GetColor(Colors color, engine::Color fallback) {
    auto material = GetMaterial(color);
    // The fallback covers a missing palette, an unknown colour and a colour whose material was
    // left unset.
    return material ? material->GetColor() : fallback;
}

void GameConfigManager::Validate(engine::ValidationReport& report) const {
    const std::pair<const char*, const engine::MaterialRef*> palette[] = {
        {"yellow", &yellow}, {"blue", &blue}, {"purple", &purple}, {"red", &red}};
    for (const auto& [name, material] : palette)
        if (!*material)
            report.Problem(*this, std::string(name) + " must be set: it is a colour of the palette");
    // At 0, RunnerCharacter::OnWeightModified starts the sweat at the slightest positive
    // difference.
    engine::CheckRange(report, *this, "nWeightBeforeShaking", nWeightBeforeShaking, 0, 1e6);
}
