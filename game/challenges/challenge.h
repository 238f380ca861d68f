// A marker in a level template that, when the level is created, lays out rows of colour pickups
// and construction plots on the left, in the middle or on the right of the track.
//
// Rows start at the challenge and run along its forward direction: pickups 0.5 units apart, plots
// 1 unit apart. The sideways shift of the left and right rows is along world x, whatever way the
// challenge is turned; plots have no middle row (a middle row of plots lies on the right).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/codec.h"
#include "game/config/colors.h"

namespace engine {
class TextMesh;
}

class ColorBucketPickableConfig;
class ConstructionPlotConfig;

enum class Interractibles : int32_t {
    Pickable = 0,
    ConstructionPlot = 1,
};

enum class Positions : int32_t {
    Left = 0,
    Middle = 1,
    Right = 2,
};

ENGINE_ENUM_NAMES(Interractibles, {{Interractibles::Pickable, "Pickable"},
                                   {Interractibles::ConstructionPlot, "ConstructionPlot"}});
ENGINE_ENUM_NAMES(Positions,
                  {{Positions::Left, "Left"}, {Positions::Middle, "Middle"}, {Positions::Right, "Right"}});

class Challenge : public engine::Component {
    ENGINE_OBJECT(Challenge, engine::Component)

    // One row to lay out.
    struct Element {
        ENGINE_RECORD(Element)
        Interractibles elementToSpawn = Interractibles::Pickable;
        // How many, in one row; 0 or less lays out nothing.
        int32_t nElementToSpawn = 0;
        Positions elementPosition = Positions::Middle;
        // Colour of pickups; plots ignore it.
        Colors elementColor = Colors::Yellow;
    };

    // Spacing of pickups and of plots along the challenge's forward direction, world units.
    static constexpr float kPickableSpacing = 0.5f;
    static constexpr float kConstructionPlotSpacing = 1.0f;

    // Offered to level content.
    Colors challengeColor = Colors::Yellow;
    // What to lay out, in order.
    std::vector<Element> elementsToSpawn;
    // Source of the pickup template.
    engine::Ref<ColorBucketPickableConfig> pickableGenerator;
    // Source of the plot template.
    engine::Ref<ConstructionPlotConfig> constructionPlotGenerator;
    // Offered to level content.
    engine::Ref<engine::TextMesh> leftGroundText;
    engine::Ref<engine::TextMesh> rightGroundText;
    // Sideways distance of the left and right rows, world units.
    float elementsDistanceFromCenter = 1;

    void Validate(engine::ValidationReport& report) const override;

protected:
    void OnCreate() override;

private:
    void SpawnPickables(const Element& element);
    void SpawnConstructionPlots(const Element& element);
    // Puts a laid-out object at `position` and makes it a child of the challenge.
    void Place(engine::GameObject& object, const engine::Vec3& position);
};
