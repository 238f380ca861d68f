/*
 * Checks where the placement calls put a UI element: the point of its rectangle chosen by the
 * anchor must land on a target given in viewport, screen or world coordinates. The fixture builds
 * a world with a screen, a camera and a UI manager, and the tests reach placement both directly
 * and through the pool manager. The camera and the parent for new elements come from the gameflow
 * manager, so the fixture fills in both before a test body runs. Failure cases hold a debug
 * capture open around the calls and read the reported messages from it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/render/graphics.h"
#include "engine/ui/rect_transform.h"
#include "framework/control/main_controllers.h"
#include "framework/debug/debug.h"
#include "framework/ui/ui_manager.h"
#include "modules/pooling/pool_fixture.h"
#include "modules/ui_placement/ui_utility.h"

using namespace Quorvix::Modules;
using engine::Vec2;
using engine::Vec3;
using Quorvix::Debug;
using Anchor = UIUtility::AnchorPoint;

namespace {

class PlacementUIManager : public Quorvix::Framework::UIManager {
    ENGINE_OBJECT(PlacementUIManager, Quorvix::Framework::UIManager)
};

}  // namespace

ENGINE_DEFINE_TYPE(PlacementUIManager, "TestPlacementUIManager") {}

namespace {

// A 1080 x 1920 screen, a full-screen camera at the origin and a UI manager, wired into the
// gameflow manager, with a pool manager.
class UIPlacementTest : public testing::Test, public modules_testing::PoolFixture {
protected:
    UIPlacementTest() {
        world.AddSubsystem<engine::Graphics>(world, 1080, 1920);
        auto* cameraObject = world.CreateObject("Camera");
        cameraObject->AddComponent<engine::Camera>();
        auto* cameraController = cameraObject->AddComponent<MainCameraController>();
        uiManager = world.CreateObject("UI")->AddComponent<PlacementUIManager>();
        // The placement calls take neither a camera nor a parent as an argument, so these two
        // fields decide what they work with. A test can take one away by setting it to null.
        auto* gm = Quorvix::Framework::GameInstance::GameflowMgr();
        gm->cameraController = cameraController;
        gm->uiManager = uiManager;
        camera = cameraObject->GetComponent<engine::Camera>();
    }

    engine::RectTransform* Element(Vec2 size = {200, 100}) {
        auto* rect = world.CreateObject("Element")->AddComponent<engine::RectTransform>();
        rect->sizeDelta = size;
        return rect;
    }
    // Compares the distance in three dimensions, so a wrong z fails too, although the message
    // prints only x and y.
    static void ExpectAt(const engine::RectTransform* rect, Vec3 expected, const std::string& what) {
        EXPECT_NEAR(glm::distance(rect->transform().position(), expected), 0, 1e-3)
            << what << ": at " << rect->transform().position().x << ", " << rect->transform().position().y;
    }

    PlacementUIManager* uiManager = nullptr;
    engine::Camera* camera = nullptr;
    // Built anew for each fixture object. Its 200 x 100 size equals the default of Element(), so
    // instantiated labels can be checked against the same positions as the anchor table.
    engine::TemplateRef label = [] {
        engine::Json root = {
            {"name", "Label"},
            {"components", {{{"type", "Poolable"}}, {{"type", "RectTransform"}, {"sizeDelta", {200, 100}}}}}};
        return std::make_shared<engine::Template>("label.template.json", root);
    }();
};

// The expected position is the element's bottom-left corner, with y pointing up. From the target
// 540, 960, Center gives 540 - 200 / 2 = 440 and 960 - 100 / 2 = 910, while TopRight gives 540 -
// 200 = 340 and 960 - 100 = 860.
struct AnchorCase {
    Anchor anchor;
    Vec3 expected;  // for a 200 x 100 element at the viewport centre of a 1080 x 1920 screen
};

TEST_F(UIPlacementTest, EveryAnchorPointPutsItsPointOfTheElementOnTheTarget) {
    const std::vector<AnchorCase> cases{
        {Anchor::TopLeft, {540, 860, 0}},      {Anchor::TopCenter, {440, 860, 0}},
        {Anchor::TopRight, {340, 860, 0}},     {Anchor::BottomLeft, {540, 960, 0}},
        {Anchor::BottomCenter, {440, 960, 0}}, {Anchor::BottomRight, {340, 960, 0}},
        {Anchor::LeftCenter, {540, 910, 0}},   {Anchor::RightCenter, {340, 910, 0}},
        {Anchor::Center, {440, 910, 0}},
    };
    for (const AnchorCase& c : cases) {
        const std::string name = "anchor " + std::to_string(static_cast<int>(c.anchor));
        auto* viewport = Element();
        UIUtility::MoveUIElementAtViewportPos(viewport, {0.5f, 0.5f}, c.anchor);
        ExpectAt(viewport, c.expected, name + " (viewport)");
        auto* screen = Element();
        UIUtility::MoveUIElementAtScreenPos(screen, {540, 960}, c.anchor);
        ExpectAt(screen, c.expected, name + " (screen)");
        auto* worldPoint = Element();
        // A point straight ahead of the camera projects to the viewport centre at whatever depth,
        // so this target is the same 540, 960 as in the two calls before.
        UIUtility::MoveUIElementAtWorldPos(
            worldPoint, camera->transform().position() + camera->transform().forward() * 10.f, c.anchor);
        ExpectAt(worldPoint, c.expected, name + " (world)");
    }
}

TEST_F(UIPlacementTest, TheBottomLeftCornerOfTheViewportIsTheOriginWhateverTheSize) {
    // With BottomLeft no part of the size is subtracted, so two very different shapes must end at
    // the same position.
    for (Vec2 size : {Vec2(200, 100), Vec2(5, 700)}) {
        auto* rect = Element(size);
        UIUtility::MoveUIElementAtViewportPos(rect, {0, 0}, Anchor::BottomLeft);
        ExpectAt(rect, {0, 0, 0}, "size " + std::to_string(size.x));
    }
}

TEST_F(UIPlacementTest, AnAnchorPointOutsideTheNineLeavesTheElementWhereItIs) {
    auto* rect = Element();
    // Starts away from the origin, so that a reset to zero would be noticed as well as a move to
    // the target.
    rect->transform().SetPosition({7, 8, 0});
    for (int bad : {-1, 9, 1000})
        UIUtility::MoveUIElementAtViewportPos(rect, {0.5f, 0.5f}, static_cast<Anchor>(bad));
    ExpectAt(rect, {7, 8, 0}, "out of range");
}

TEST_F(UIPlacementTest, PlacingWithoutACameraOrAnElementIsReportedAndChangesNothing) {
    Debug::ScopedCapture capture;
    UIUtility::MoveUIElementAtViewportPos(nullptr, {0.5f, 0.5f}, Anchor::Center);
    // The element is made only after the controller is gone and starts at zero. The null element
    // and the missing camera together must give exactly two errors.
    Quorvix::Framework::GameInstance::GameflowMgr()->cameraController = nullptr;
    auto* rect = Element();
    UIUtility::MoveUIElementAtScreenPos(rect, {540, 960}, Anchor::Center);
    ExpectAt(rect, {0, 0, 0}, "no camera");
    EXPECT_EQ(capture.Messages(Debug::Severity::Error).size(), 2u);
}

TEST_F(UIPlacementTest, ANewElementGoesUnderTheUIManagerPlaced) {
    auto* made =
        UIUtility::InstantiateUIElementAtScreenPos<engine::RectTransform>(label, {540, 960}, Anchor::Center);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform().parent(), &uiManager->transform());
    ExpectAt(made, {440, 910, 0}, "made");
    EXPECT_TRUE(made->GetComponent<Poolable>()->IsReleased());  // not pooled
}

TEST_F(UIPlacementTest, APooledElementIsPlacedUnderTheUIManagerAndGoesBackUnderTheAnchor) {
    auto* copy = poolMgr->InstantiateUIElementAtWorldPos<Poolable>(
        label, camera->transform().position() + camera->transform().forward() * 3.f, Anchor::BottomCenter);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), &uiManager->transform());
    ExpectAt(copy->GetComponent<engine::RectTransform>(), {440, 960, 0}, "pooled");
    // Releasing deactivates the copy and moves it from the UI manager to the pool manager.
    poolMgr->Release(copy);
    EXPECT_EQ(copy->transform().parent(), &poolMgr->transform());
    EXPECT_FALSE(copy->gameObject().activeSelf());
    // The same instance comes back, so it must be given its parent again and moved from 440, 960
    // to the new target.
    EXPECT_EQ(poolMgr->InstantiateUIElementAtScreenPos<Poolable>(label, {0, 0}, Anchor::BottomLeft), copy);
    EXPECT_EQ(copy->transform().parent(), &uiManager->transform());
    ExpectAt(copy->GetComponent<engine::RectTransform>(), {0, 0, 0}, "again");
}

TEST_F(UIPlacementTest, ATemplateThatIsNotAUIElementIsReportedAndLeftUnplaced) {
    auto crate = modules_testing::PooledTemplate("Crate");
    for (bool pooled : {true, false}) {
        // A new capture for each pass, so that the pooled and the direct path must each raise
        // exactly one assertion. The copy is still returned and parented, only not positioned.
        Debug::ScopedCapture capture(Debug::Assertions::Expected);
        Poolable* copy =
            pooled ? poolMgr->InstantiateUIElementAtScreenPos<Poolable>(crate, {540, 960}, Anchor::Center)
                   : UIUtility::InstantiateUIElementAtScreenPos<Poolable>(crate, {540, 960}, Anchor::Center);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->transform().parent(), &uiManager->transform());
        EXPECT_EQ(copy->transform().position(), Vec3(0));
        EXPECT_EQ(capture.Messages(Debug::Severity::Assert),
                  std::vector<std::string>{"The provided prefab is not a UI element."});
    }
}

}  // namespace
