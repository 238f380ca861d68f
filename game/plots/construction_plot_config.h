// Where challenges take the construction plot template from.
#pragma once

#include "engine/core/component.h"
#include "engine/data/template.h"

class ConstructionPlotConfig : public engine::Component {
    ENGINE_OBJECT(ConstructionPlotConfig, engine::Component)

    // The plot template that challenges copy.
    engine::TemplateRef constructionPlotPrefab;
};
