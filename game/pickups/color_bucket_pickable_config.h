// Where challenges take the colour pickup template from; the other settings are offered to level
// content and read by nothing in the game.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/data/template.h"
#include "engine/render/material.h"
#include "game/config/colors.h"

class ColorBucketPickableConfig : public engine::Component {
    ENGINE_OBJECT(ColorBucketPickableConfig, engine::Component)

    void SetWeightAndColor(Colors bucketColor, int32_t weight);
    int32_t Weight() const { return weight; }
    Colors ColorBucket() const { return colorBucket; }

    engine::MaterialRef blueColor;
    engine::MaterialRef yellowColor;
    // The pickup template that challenges copy.
    engine::TemplateRef colorBucketPickablePrefab;
    // Backing settings of Weight and ColorBucket.
    int32_t weight = 0;
    Colors colorBucket = Colors::Yellow;
};
