/*
 * Turns the configured rows into objects in the level at the moment the challenge is created.
 * OnCreate walks the rows in order and hands each to the spawner for its kind. Both spawners take
 * a template from their generator, make the copies one by one and compute a world position for
 * each, then leave the positioning, parenting and physics notice to Place. Validate reports
 * settings these steps depend on.
 */
#include "game/challenges/challenge.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/validation_ranges.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/text/text_mesh.h"
#include "framework/debug/debug.h"
#include "game/pickups/color_bucket_pickable.h"
#include "game/pickups/color_bucket_pickable_config.h"
#include "game/plots/construction_plot.h"
#include "game/plots/construction_plot_config.h"

ENGINE_DEFINE_TYPE(Challenge::Element, "Challenge.Element") {
    type.Field("elementToSpawn", &Challenge::Element::elementToSpawn)
        .Field("nElementToSpawn", &Challenge::Element::nElementToSpawn)
        .Field("elementPosition", &Challenge::Element::elementPosition)
        .Field("elementColor", &Challenge::Element::elementColor);
}

ENGINE_DEFINE_TYPE(Challenge, "Challenge") {
    type.Field("challengeColor", &Challenge::challengeColor)
        .Field("elementsToSpawn", &Challenge::elementsToSpawn)
        .Field("pickableGenerator", &Challenge::pickableGenerator)
        .Field("constructionPlotGenerator", &Challenge::constructionPlotGenerator)
        .Field("leftGroundText", &Challenge::leftGroundText)
        .Field("rightGroundText", &Challenge::rightGroundText)
        .Field("elementsDistanceFromCenter", &Challenge::elementsDistanceFromCenter);
}

void Challenge::OnCreate() {
    // A copy: laying out rows must not be disturbed by anything that edits the list meanwhile.
    const std::vector<Element> elements = elementsToSpawn;
    for (const Element& element : elements) {
        switch (element.elementToSpawn) {
            case Interractibles::ConstructionPlot:
                SpawnConstructionPlots(element);
                break;
            case Interractibles::Pickable:
                SpawnPickables(element);
                break;
            // A kind outside the two known values lays out nothing, and the rows after it are
            // still handled.
            default:
                break;
        }
    }
}

void Challenge::SpawnPickables(const Element& element) {
    // Checked before the generator, so an empty row raises no error about a generator it does not
    // need.
    if (element.nElementToSpawn <= 0) return;
    auto* generator = pickableGenerator.get();
    if (!generator) {
        Quorvix::Debug::LogError("Challenge: pickableGenerator is not set; a row of pickups is skipped.",
                                 this);
        return;
    }
    for (int32_t i = 0; i < element.nElementToSpawn; ++i) {
        engine::GameObject* pickup = ColorBucketPickable::Create(
            world(), nullptr, generator->colorBucketPickablePrefab, element.elementColor);
        // A failed creation ends this row only: pickups already placed stay, and OnCreate goes on
        // with the next row.
        if (!pickup) return;
        // The index starts at 0, so the first pickup lies level with the challenge and the fourth
        // 3 x 0.5 = 1.5 units ahead. The side shift comes on top, and a middle row skips both
        // shifts.
        engine::Vec3 position =
            transform().position() + transform().forward() * (static_cast<float>(i) * kPickableSpacing);
        if (element.elementPosition == Positions::Right) position.x += elementsDistanceFromCenter;
        if (element.elementPosition == Positions::Left) position.x -= elementsDistanceFromCenter;
        Place(*pickup, position);
    }
}

void Challenge::SpawnConstructionPlots(const Element& element) {
    if (element.nElementToSpawn <= 0) return;
    auto* generator = constructionPlotGenerator.get();
    if (!generator) {
        Quorvix::Debug::LogError(
            "Challenge: constructionPlotGenerator is not set; a row of plots is skipped.", this);
        return;
    }
    for (int32_t i = 0; i < element.nElementToSpawn; ++i) {
        engine::GameObject* plot = ConstructionPlot::Create(world(), generator->constructionPlotPrefab);
        if (!plot) return;
        // For the third plot of a left row at distance 1, this gives 2 units forward and then x
        // lowered by 1. The element's colour is not passed on.
        engine::Vec3 position = transform().position() +
                                transform().forward() * (static_cast<float>(i) * kConstructionPlotSpacing);
        if (element.elementPosition == Positions::Left)
            position.x -= elementsDistanceFromCenter;
        else
            position.x += elementsDistanceFromCenter;
        Place(*plot, position);
    }
}

void Challenge::Place(engine::GameObject& object, const engine::Vec3& position) {
    // The position is in world space and already counts in the challenge's own place, so it must
    // not be treated as an offset from the parent set next.
    object.transform().SetPosition(position);
    object.transform().SetParent(&transform(), true);
    // The copy appeared at its template's place: a jump, not a sweep across the track.
    if (auto* physics = world().Get<engine::PhysicsWorld>()) physics->MarkTeleported(object.transform());
}

void Challenge::Validate(engine::ValidationReport& report) const {
    // These record which kinds of row really spawn something. With 3 pickups and a plot row of 0,
    // only the pickup generator is required.
    bool pickups = false, plots = false;
    engine::CheckRange(report, *this, "elementsDistanceFromCenter", elementsDistanceFromCenter, -1000, 1000);
    for (const Element& e : elementsToSpawn) {
        // Comes before the skip below, so a negative count is still reported although it would
        // spawn nothing.
        engine::CheckRange(report, *this, "nElementToSpawn", e.nElementToSpawn, 0, 1000);
        if (e.nElementToSpawn <= 0) continue;
        pickups = pickups || e.elementToSpawn == Interractibles::Pickable;
        plots = plots || e.elementToSpawn == Interractibles::ConstructionPlot;
    }
    // The generator is tested before its template, because an unset reference must not be
    // followed.
    if (pickups && (!pickableGenerator || !pickableGenerator->colorBucketPickablePrefab))
        report.Problem(*this, "pickableGenerator with a pickup template must be set for the rows of pickups");
    if (plots && (!constructionPlotGenerator || !constructionPlotGenerator->constructionPlotPrefab))
        report.Problem(*this,
                       "constructionPlotGenerator with a plot template must be set for the rows of plots");
}
