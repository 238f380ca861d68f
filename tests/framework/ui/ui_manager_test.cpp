/*
 * Tests the manager that keeps at most one panel current: showing a panel hides the previous one
 * first, and showing none just hides it. Two recording panels under the manager's canvas journal
 * their visibility changes, so order and repeated calls can be checked. The panel fixture adds the
 * game states, which show how panels driven by states and panels driven by the manager work side
 * by side.
 */
#include "framework/ui/ui_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/ui/canvas.h"
#include "framework/debug/debug.h"
#include "framework/ui/panel_fixture.h"
#include "framework/ui/t1_panels.h"

using namespace Quorvix::Framework;
using ui_testing::PanelTest;

namespace {

class TestUIManager : public UIManager {
    ENGINE_OBJECT(TestUIManager, UIManager)
};

// A plain panel that records each visibility change as "<name>.show" or "<name>.hide".
class RecordingPanel : public T1BaseUIPanel {
    ENGINE_OBJECT(RecordingPanel, T1BaseUIPanel)
    std::vector<std::string>* journal = nullptr;
    // Records first and then forwards to the base, so the object is really shown or hidden as
    // well. The journal pointer must be set before the first call, as it isn't checked.
    void SetVisibility(bool isVisible) override {
        journal->push_back(gameObject().name() + (isVisible ? ".show" : ".hide"));
        T1BaseUIPanel::SetVisibility(isVisible);
    }
};

}  // namespace

ENGINE_DEFINE_TYPE(TestUIManager, "TestUIManager") {}
ENGINE_DEFINE_TYPE(RecordingPanel, "TestRecordingPanel") {}

namespace {

// A canvas with the UI manager on it and two recording panels under it.
class UIManagerTest : public PanelTest {
protected:
    UIManagerTest() {
        auto* go = world.CreateObject("Canvas");
        // Added before the manager, because the object is already active and the manager looks for
        // its canvas as soon as it is created.
        canvas = go->AddComponent<engine::Canvas>();
        ui = go->AddComponent<TestUIManager>();
        p = AddPanel("P");
        q = AddPanel("Q");
    }
    RecordingPanel* AddPanel(const std::string& name) {
        auto* panel = world.CreateObject(name, &ui->transform())->AddComponent<RecordingPanel>();
        // Set only after the panel was created, so creating a plain panel must not change its
        // visibility.
        panel->journal = &journal;
        return panel;
    }

    engine::Canvas* canvas = nullptr;
    TestUIManager* ui = nullptr;
    RecordingPanel* p = nullptr;
    RecordingPanel* q = nullptr;
    std::vector<std::string> journal;
};

using Entries = std::vector<std::string>;

}  // namespace

TEST_F(UIManagerTest, TakesTheCanvasOfItsOwnObjectAndStartsWithoutAPanel) {
    EXPECT_EQ(ui->MainCanvas(), canvas);
    EXPECT_EQ(ui->CurrentPanel(), nullptr);

    // Opened after the fixture has built its own manager, so only the manager without a canvas can
    // add to the count.
    Quorvix::Debug::ScopedCapture capture;
    auto* bare = world.CreateObject("NoCanvas")->AddComponent<TestUIManager>();
    EXPECT_EQ(bare->MainCanvas(), nullptr);
    EXPECT_EQ(capture.Messages(Quorvix::Debug::Severity::Warning).size(), 1u);
}

TEST_F(UIManagerTest, ShowPanelHidesThePreviousPanelThenShowsTheNewOne) {
    ui->ShowPanel(p);
    ui->ShowPanel(q);
    // P is hidden before Q is shown, so the two are never visible together.
    EXPECT_EQ(journal, (Entries{"P.show", "P.hide", "Q.show"}));
    EXPECT_EQ(ui->CurrentPanel(), q);
    EXPECT_FALSE(p->gameObject().activeSelf());
    EXPECT_TRUE(q->gameObject().activeSelf());
}

TEST_F(UIManagerTest, ShowingTheCurrentPanelAgainDoesNothing) {
    ui->ShowPanel(p);
    journal.clear();
    ui->ShowPanel(p);
    EXPECT_TRUE(journal.empty());
    // This call hides P and leaves no current panel. The journal is cleared again so that only the
    // second null call is judged.
    ui->ShowPanel(nullptr);
    journal.clear();
    ui->ShowPanel(nullptr);
    EXPECT_TRUE(journal.empty()) << "none and none count as the same";
}

TEST_F(UIManagerTest, ShowingNoneHidesTheCurrentPanelAndLeavesNone) {
    ui->ShowPanel(p);
    ui->ShowPanel(nullptr);
    EXPECT_EQ(ui->CurrentPanel(), nullptr);
    EXPECT_FALSE(p->gameObject().activeSelf());
    journal.clear();
    ui->ShowPanel(q);
    EXPECT_EQ(journal, (Entries{"Q.show"})) << "nothing to hide first";
}

TEST_F(UIManagerTest, ShowingTheCurrentStateBoundPanelDoesNotRestartItsAnimation) {
    auto* panel = MakePanel({playing});
    ui->ShowPanel(panel);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    Run(0.6f);
    ui->ShowPanel(panel);
    // The play has now run for 1.1 s, past its one-second length. Had the second ShowPanel
    // restarted it, only 0.5 s would have passed and the log would be empty.
    Run(0.5f);
    EXPECT_EQ(log, Completed("Panel")) << "the first play went on to its end";
}

TEST_F(UIManagerTest, PanelsShownByTheirStatesDoNotBecomeCurrent) {
    auto* panel = MakePanel({start});
    ui->ShowPanel(p);
    // The state's own event shows the panel without going through the manager, so P stays both
    // current and visible.
    Go(start);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_EQ(ui->CurrentPanel(), p);
    EXPECT_TRUE(p->gameObject().activeSelf());
}

TEST_F(UIManagerTest, SceneWiredEventsShowAPanelAndHideTheCurrentOne) {
    engine::SceneEvent click;
    // Events wired in a scene name their method as text, so this also checks that the method can
    // be found under that name.
    click.AddListener(q, "ShowThroughUIManager");
    click.Invoke();
    EXPECT_EQ(ui->CurrentPanel(), q);

    engine::SceneEvent close;
    close.AddListener(ui, "HideCurrentPanel");
    close.Invoke();
    EXPECT_EQ(ui->CurrentPanel(), nullptr);
    EXPECT_EQ(journal, (Entries{"Q.show", "Q.hide"}));
}

TEST_F(UIManagerTest, APanelWithNoUIManagerToShowItThroughReports) {
    // Created as a root object. The fixture's manager exists in the same world but isn't above
    // this panel, so the panel doesn't find it and gives a warning instead of showing itself.
    auto* lonely = world.CreateObject("Lonely")->AddComponent<RecordingPanel>();
    lonely->journal = &journal;
    Quorvix::Debug::ScopedCapture capture;
    lonely->ShowThroughUIManager();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(capture.Messages(Quorvix::Debug::Severity::Warning).size(), 1u);
}
