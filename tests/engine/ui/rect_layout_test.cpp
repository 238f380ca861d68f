// Rectangle layout: anchors, pivots, anchored positions and sizes; the canvas scale.
#include <gtest/gtest.h>

#include <functional>

#include "ui_test_world.h"

namespace {

using engine::Vec2;

// Both checks are non-fatal and report a line in this helper, so loops over cases need
// SCOPED_TRACE to tell which case failed.
void ExpectNear(Vec2 got, Vec2 want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
}

struct LayoutCase {
    const char* name;
    // The size is the anchor span times the parent's size, plus sizeDelta. The pivot point sits at
    // the same fraction of the anchor span, moved by anchoredPosition, and the bottom left corner
    // is that point minus pivot times size.
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vec2 worldMin;  // bottom left corner on a 1080 x 1920 canvas at scale 1
    Vec2 size;
};

TEST(RectLayout, AnchorsPivotsAndAnchoredPositionsPlaceTheRectangle) {
    // For "top right corner" the pivot lands at (1070, 1910), and taking off the full 200 x 100
    // gives (870, 1810). For "stretched with margins" the width is 1080 - 100 = 980, centred on
    // 540, so the left edge is at 50.
    const LayoutCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910}, {200, 100}},
        {"centred, moved",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, -20},
         {200, 100},
         {450, 890},
         {200, 100}},
        {"bottom left pivot at the centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {200, 100},
         {540, 960},
         {200, 100}},
        {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}, {870, 1810}, {200, 100}},
        {"bottom left corner", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {50, 60}, {0, 0}, {50, 60}},
        {"stretched full screen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {1080, 1920}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-100, -200},
         {50, 100},
         {980, 1720}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, {0, 1800}, {1080, 120}},
        {"left column, pivot left", {0, 0}, {0, 1}, {0, 0.5f}, {30, 0}, {300, 0}, {30, 0}, {300, 1920}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world per case keeps the elements of earlier cases out of the layout.
        UiWorld ui;
        auto* r = ui.Element(c.name, c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);
        engine::Vec3 corners[4];
        // Fills four corners; index 0 is the bottom left and index 2 the top right.
        r->GetWorldCorners(corners);
        ExpectNear(Vec2(corners[0]), c.worldMin);
        ExpectNear(r->size(), c.size);
        // Reading the position back must return the input, so placing an element does not alter
        // its own settings.
        ExpectNear(r->GetAnchoredPosition(), c.anchoredPosition);
    }
}

TEST(RectLayout, ChildrenAreLaidOutInTheirParentsRectangle) {
    UiWorld ui;
    auto* bar = ui.Element("Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 40});
    auto* marker =
        ui.Element("Marker", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20}, &bar->gameObject());
    // The ranking-bar rule: x = (parent width - own width) * (ratio - 0.5) puts the edges on the edges.
    for (float ratio : {0.0f, 0.5f, 1.0f}) {
        // At ratio 0 the offset is -290, which puts the marker's centre at 250 and its left edge
        // at 240, the bar's left edge. At ratio 1 the left edge is at 820 and the right edge at
        // 840, where the bar ends.
        marker->SetAnchoredPosition({(bar->size().x - marker->size().x) * (ratio - 0.5f), 0});
        engine::Vec3 corners[4];
        marker->GetWorldCorners(corners);
        EXPECT_NEAR(corners[0].x, 240 + ratio * 580, 1e-3f) << ratio;
    }
    auto* fill = ui.Element("Fill", {0, 0}, {0.25f, 1}, {0, 0.5f}, {0, 0}, {0, 0}, &bar->gameObject());
    // A quarter of the bar's 600 is 150, and the vertical anchors span its full height of 40.
    ExpectNear(fill->size(), {150, 40});
}

TEST(RectLayout, AResizedScreenKeepsAnchoredPositions) {
    UiWorld ui(1080, 1920);
    auto* top = ui.Element("Top", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -50}, {200, 100});
    ui.graphics->SetScreenSize(540, 960);
    // The layout has to run again after the resize before positions are read.
    ui.canvas->UpdateLayout();
    ExpectNear(top->GetAnchoredPosition(), {0, -50});
    // The anchor is now at (270, 960) and the offset stays 50 units at scale 1, giving 910. The
    // transform's position is that of the pivot, here the middle of the top edge.
    ExpectNear(engine::Vec2(top->transform().position()), {270, 910});
}

TEST(RectLayout, MovingTheTransformMovesTheAnchoredPosition) {
    UiWorld ui;
    auto* r = ui.Element("E", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 100});
    // Placing by world position, as the UI placement utility does.
    r->transform().SetPosition({440, 910, 0});
    // The layout pass must take over the new place as the anchored position instead of moving the
    // element back to (0, 0). With anchor and pivot at the bottom left, both positions have the
    // same numbers.
    ui.canvas->UpdateLayout();
    ExpectNear(r->GetAnchoredPosition(), {440, 910});
    ExpectNear(engine::Vec2(r->transform().position()), {440, 910});
}

TEST(RectLayout, PlacementArithmeticOnA1080By1920Screen) {
    // An element with a bottom-left pivot on a canvas whose units are screen pixels: position =
    // viewport point x screen size - anchor fractions x own size.
    UiWorld ui(1080, 1920);
    auto* r = ui.Element("E", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 100});
    struct Case {
        Vec2 fractions, viewport, expected;
    };
    // In the first row x is 0.5 * 1080 - 0.5 * 200 = 440 and y is 0.5 * 1920 - 0.5 * 100 = 910.
    const Case cases[] = {{{0.5f, 0.5f}, {0.5f, 0.5f}, {440, 910}},
                          {{0, 1}, {0.5f, 0.5f}, {540, 860}},
                          {{1, 0}, {0.5f, 0.5f}, {340, 960}},
                          {{1, 0.5f}, {0.5f, 0.5f}, {340, 910}},
                          {{0, 0}, {0, 0}, {0, 0}}};
    const Vec2 screen(static_cast<float>(engine::ScreenWidth(ui.world)),
                      static_cast<float>(engine::ScreenHeight(ui.world)));
    for (const Case& c : cases) {
        Vec2 p = c.viewport * screen - c.fractions * r->size();
        r->transform().SetPosition({p.x, p.y, 0});
        // Corners are read without a layout call, so SetPosition has to take effect at once. The
        // bottom left pivot makes the position equal to the first corner.
        engine::Vec3 corners[4];
        r->GetWorldCorners(corners);
        ExpectNear(Vec2(corners[0]), c.expected);
    }
}

TEST(Canvas, ScaleFactorFromTheReferenceResolution) {
    struct Case {
        int width, height;
        float match, factor;
    };
    // Match 0 follows the width ratio and match 1 the height ratio. Values between blend them
    // geometrically: 540 x 1920 has ratios 0.5 and 1, so match 0.5 gives the square root of 0.5,
    // about 0.707, and not the average 0.75.
    const Case cases[] = {{1080, 1920, 0.5f, 1},
                          {540, 960, 0.5f, 0.5f},
                          {540, 1920, 0, 0.5f},
                          {540, 1920, 1, 1},
                          {540, 1920, 0.5f, std::sqrt(0.5f)}};
    for (const Case& c : cases) {
        UiWorld ui(c.width, c.height);
        ui.canvas->scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
        ui.canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(ui.canvas->ScaleFactor(), c.factor, 1e-5f)
            << c.width << "x" << c.height << " " << c.match;
        // The canvas rectangle always covers the screen.
        ExpectNear(ui.canvas->rect().size * ui.canvas->ScaleFactor(),
                   {static_cast<float>(c.width), static_cast<float>(c.height)});
    }
}

TEST(Canvas, FitReferenceKeepsTheWholeReferenceAreaOnScreen) {
    struct Case {
        int width, height;
        float factor;
    };
    // Portrait at the reference's shape, landscape (the height decides), square and wide.
    const Case cases[] = {
        {540, 960, 0.5f}, {960, 540, 540.0f / 1920}, {1080, 1080, 1080.0f / 1920}, {4000, 1920, 1}};
    // The smaller of the two ratios wins. For 960 x 540 these are 960 / 1080 = 0.889 and 540 /
    // 1920 = 0.281, so the height sets the scale.
    for (const Case& c : cases) {
        UiWorld ui(c.width, c.height);
        ui.canvas->scaleMode = engine::CanvasScaleMode::FitReference;
        EXPECT_NEAR(ui.canvas->ScaleFactor(), c.factor, 1e-5f) << c.width << "x" << c.height;
        // The size is in canvas units, so the side with room to spare exceeds the reference: 960 /
        // 0.28125 is about 3413 units. The small allowance below absorbs rounding on the side that
        // fits exactly.
        const Vec2 size = ui.canvas->rect().size;
        EXPECT_GE(size.x + 1e-2f, 1080) << "the reference width fits";
        EXPECT_GE(size.y + 1e-2f, 1920) << "the reference height fits";
    }
}

// One canvas read again after each of its inputs changes: the factor follows every one of them.
TEST(Canvas, ScaleFactorFollowsEachChangeOfItsInputs) {
    using Mode = engine::CanvasScaleMode;
    struct Step {
        const char* what;
        std::function<void(UiWorld&)> change;
        float factor;
    };
    const std::vector<Step> steps = {
        {"reference screen", [](UiWorld&) {}, 1},
        {"smaller screen", [](UiWorld& ui) { ui.graphics->SetScreenSize(540, 960); }, 0.5f},
        {"match the height", [](UiWorld& ui) { ui.canvas->matchWidthOrHeight = 1; }, 0.5f},
        {"taller screen", [](UiWorld& ui) { ui.graphics->SetScreenSize(540, 1920); }, 1},
        {"match the width", [](UiWorld& ui) { ui.canvas->matchWidthOrHeight = 0; }, 0.5f},
        {"new reference",
         [](UiWorld& ui) {
             ui.canvas->referenceResolution = {270, 480};
         },
         2},
        {"fit", [](UiWorld& ui) { ui.canvas->scaleMode = Mode::FitReference; }, 2},
        {"constant", [](UiWorld& ui) { ui.canvas->scaleMode = Mode::ConstantPixelSize; }, 1},
        {"constant factor", [](UiWorld& ui) { ui.canvas->scaleFactor = 3; }, 3},
        {"no factor", [](UiWorld& ui) { ui.canvas->scaleFactor = 0; }, 1},
    };
    UiWorld ui(1080, 1920);
    ui.canvas->scaleMode = Mode::ScaleWithScreenSize;
    ui.canvas->matchWidthOrHeight = 0.5f;
    for (const Step& step : steps) {
        step.change(ui);
        EXPECT_NEAR(ui.canvas->ScaleFactor(), step.factor, 1e-5f) << step.what;
        ExpectNear(ui.canvas->rect().size * step.factor, {static_cast<float>(ui.graphics->screenWidth()),
                                                          static_cast<float>(ui.graphics->screenHeight())});
    }
}

TEST(Canvas, ElementsScaleWithTheCanvasAndStayOnScreen) {
    UiWorld ui(540, 960);
    ui.canvas->scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    // The layout runs after the mode changes and before the element exists, so the element is
    // placed at scale 0.5 from the start.
    ui.canvas->UpdateLayout();
    auto* r = ui.Element("TopRight", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {200, 100});
    engine::Vec3 corners[4];
    r->GetWorldCorners(corners);
    // Half the reference resolution: a 200 x 100 element covers 100 x 50 pixels in the corner.
    ExpectNear(Vec2(corners[2]), {540, 960});
    ExpectNear(Vec2(corners[0]), {440, 910});
}

}  // namespace

namespace {

// A slider's fill and handle are moved by their anchors: the element keeps its anchored position
// against the new anchors, inside a nested parent; before its creation only the anchors change.
TEST(RectLayout, NewAnchorsKeepTheAnchoredPositionInTheParentsRectangle) {
    UiWorld ui;
    auto* bar = ui.Element("Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {600, 40});
    auto* handle = ui.Element("Handle", {0, 0}, {0, 1}, {0.5f, 0.5f}, {5, 0}, {20, 0}, &bar->gameObject());
    // Both horizontal anchors move together, so their span stays zero and the handle keeps its
    // width of 20.
    handle->SetAnchors({0.75f, 0}, {0.75f, 1});
    ExpectNear(handle->GetAnchoredPosition(), {5, 0});
    // The bar's left edge is at 540 + 100 - 300 = 340; three quarters of 600 along, plus 5.
    ExpectNear(engine::Vec2(handle->transform().position()), {340 + 450 + 5, 960});

    auto* later = ui.world.CreateObject("Later", &bar->transform());
    // Deactivated before the component is added, so the rectangle is still unplaced when its
    // fields and anchors are set.
    later->SetActive(false);
    auto* unplaced = later->AddComponent<engine::RectTransform>();
    unplaced->anchoredPosition = {7, 0};
    // There is no placed position to preserve yet, so this must leave the 7 written above
    // untouched.
    unplaced->SetAnchors({1, 0}, {1, 1});
    EXPECT_EQ(unplaced->anchorMin, engine::Vec2(1, 0));
    // Activation places the element from the stored fields, using the new anchors.
    later->SetActive(true);
    ExpectNear(unplaced->GetAnchoredPosition(), {7, 0});
}

}  // namespace

namespace {
engine::GameObject* RectLayoutPlainGroup(UiWorld& ui, const char* name) {
    return ui.world.CreateObject(name, &ui.canvasObject->transform());
}
}  // namespace

// The rectangle an element is laid out in follows its parent as the parent gains or loses a
// rectangle, and as the element moves to another parent.
TEST(RectLayout, TheParentsRectangleFollowsItsComponentsAndANewParent) {
    UiWorld ui;
    auto* panel = ui.Element("Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    engine::GameObject* group = RectLayoutPlainGroup(ui, "Group");
    auto* fill = ui.Element("Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, group);
    // Under an object with neither a rectangle nor a canvas: an empty rectangle.
    ExpectNear(fill->size(), {0, 0});
    auto* groupRect = group->AddComponent<engine::RectTransform>();
    groupRect->SetSizeDelta({300, 100});
    ExpectNear(fill->size(), {300, 100});
    ui.world.Destroy(groupRect);
    ui.world.RunFrame(1.0f / 60);
    ExpectNear(fill->size(), {0, 0});
    fill->transform().SetParent(&panel->transform(), false);
    ExpectNear(fill->size(), {400, 200});
    fill->transform().SetParent(&ui.canvasObject->transform(), false);
    ExpectNear(fill->size(), {1080, 1920});
    ui.graphics->SetScreenSize(540, 960);
    ExpectNear(fill->size(), {540, 960});
    // A parent destroyed and a new one made: nothing of the old one is used.
    fill->transform().SetParent(&group->transform(), false);
    ui.world.Destroy(group);
    fill->transform().SetParent(nullptr, false);
    ui.world.RunFrame(1.0f / 60);
    engine::GameObject* next = RectLayoutPlainGroup(ui, "Next");
    next->AddComponent<engine::RectTransform>()->SetSizeDelta({50, 60});
    fill->transform().SetParent(&next->transform(), false);
    ExpectNear(fill->size(), {50, 60});
}
