#include "game/config/game_config_manager.h"

#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/validation_ranges.h"
#include "engine/core/world.h"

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
    if (instance && instance.get() != this) {
        world().Destroy(&gameObject());
        return;
    }
    instance = this;
    colorToMaterial[Colors::Yellow] = yellow;
    colorToMaterial[Colors::Purple] = purple;
    colorToMaterial[Colors::Red] = red;
    colorToMaterial[Colors::Blue] = blue;
}

engine::MaterialRef GameConfigManager::GetMaterial(Colors color) {
    auto it = colorToMaterial.find(color);
    return it == colorToMaterial.end() ? nullptr : it->second;
}

engine::Color GameConfigManager::GetColor(Colors color, engine::Color fallback) {
    auto material = GetMaterial(color);
    return material ? material->GetColor() : fallback;
}

void GameConfigManager::Validate(engine::ValidationReport& report) const {
    const std::pair<const char*, const engine::MaterialRef*> palette[] = {
        {"yellow", &yellow}, {"blue", &blue}, {"purple", &purple}, {"red", &red}};
    for (const auto& [name, material] : palette)
        if (!*material)
            report.Problem(*this, std::string(name) + " must be set: it is a colour of the palette");
    engine::CheckRange(report, *this, "nWeightBeforeShaking", nWeightBeforeShaking, 0, 1e6);
}
