/*
 * Feeds simulated keys, pointer contacts and device changes to an InputActionSource and checks
 * which callbacks it raises, with which values and in which order. MakeSource builds the source
 * from scene JSON and attaches listeners that append to a log shared by the fixture. A test then
 * pushes input, steps a frame so that the source sees it, and takes the log with Names. Because
 * Names also empties the log, each call covers only what was raised since the one before.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/data/loader.h"
#include "engine/input/input_action_source.h"
#include "input_fixture.h"

using engine::ActionPhase;
using engine::InputActionSource;
using engine::Vec2;

namespace {

// One entry of the log. Device and control entries set only the text, so their value stays at
// zero.
struct Raised {
    std::string what;  // "Jump:Performed", "controls", "lost", "regained"
    Vec2 value{0, 0};
};

// The switch has no default, so a compiler can warn when a phase is added without a name. The last
// return is reached only by a value outside the enumerators.
const char* PhaseName(ActionPhase p) {
    switch (p) {
        case ActionPhase::Waiting:
            return "Waiting";
        case ActionPhase::Started:
            return "Started";
        case ActionPhase::Performed:
            return "Performed";
        case ActionPhase::Canceled:
            return "Canceled";
    }
    return "?";
}

class ActionSourceTest : public input_test::InputFixture {
protected:
    // A source with these actions, listened to; built from scene data like any placed component.
    InputActionSource* MakeSource(const std::string& actionsJson, const std::string& extra = "") {
        // The extra text is pasted straight after the actions list, inside the same component, so
        // it has to begin with a comma, as in `, "notifications": "PollOnly"`.
        std::string scene = R"({"objects": [{"name": "Player", "components": [{"type": "InputActionSource",
                                 "actions": )" +
                            actionsJson + extra + "}]}]}";
        std::string error = engine::LoadSceneFromBytes(world, scene, "actions.scene.json");
        EXPECT_EQ(error, "");
        // Takes the last root as the one just loaded. The returned source belongs to the world,
        // not to the test.
        auto* player = world.activeScene().GetRootGameObjects().back();
        auto* source = player->GetComponent<InputActionSource>();
        source->onActionTriggered.Add([this](const engine::ActionCallbackContext& c) {
            log.push_back({c.actionName() + ":" + PhaseName(c.phase()), c.ReadVector2()});
        });
        source->onControlsChanged.Add([this](InputActionSource&) { log.push_back({"controls"}); });
        source->onDeviceLost.Add([this](InputActionSource&) { log.push_back({"lost"}); });
        source->onDeviceRegained.Add([this](InputActionSource&) { log.push_back({"regained"}); });
        return source;
    }
    // Returns the entries in the order they were raised and clears the log. Tests that need the
    // values read log directly instead.
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const auto& r : log) out.push_back(r.what);
        log.clear();
        return out;
    }
    using Names_t = std::vector<std::string>;

    std::vector<Raised> log;
};

}  // namespace

TEST_F(ActionSourceTest, KeyButtonIsPerformedOnPressAndCanceledOnRelease) {
    // Two keys drive one action, which stays held while either is down. Space starts it, w joins
    // in, releasing space changes nothing because w still holds it, and only releasing w cancels
    // it.
    auto* source = MakeSource(R"([{"name": "Jump", "bindings": ["key/space", "key/w"]}])");
    input.PushKey("space", true);
    Frame();
    EXPECT_EQ(Names(), (Names_t{"Jump:Performed"}));
    input.PushKey("w", true);  // a second binding of a held action changes nothing
    Frame();
    input.PushKey("space", false);
    Frame();
    EXPECT_EQ(Names(), Names_t{});
    input.PushKey("w", false);
    Frame();
    EXPECT_EQ(Names(), (Names_t{"Jump:Canceled"}));
    // Canceled lasts one frame. The next frame puts the action back to Waiting without raising
    // anything.
    Frame();
    EXPECT_EQ(source->FindAction("Jump")->phase, ActionPhase::Waiting);
    EXPECT_EQ(Names(), Names_t{});
}

TEST_F(ActionSourceTest, ContextCarriesNameValueAndSource) {
    auto* source = MakeSource(R"([{"name": "Fire", "bindings": ["pointer/press"]}])");
    const InputActionSource* seen = nullptr;
    std::string name;
    float value = 0;
    // Added next to the listener from MakeSource. The values are copied out during the callback,
    // so the context itself isn't kept.
    source->onActionTriggered.Add([&](const engine::ActionCallbackContext& c) {
        seen = &c.source();
        name = c.action().name;
        value = c.ReadValue();
    });
    Down({5, 5});
    Frame();
    EXPECT_EQ(seen, source);
    EXPECT_EQ(name, "Fire");
    EXPECT_EQ(value, 1.0f);
}

// The pointer's own press on a UI button must not fire the game's actions.
TEST_F(ActionSourceTest, PointerPressClaimedByTheUiDoesNotTrigger) {
    MakeSource(R"([{"name": "Fire", "bindings": ["pointer/press"]}])");
    // Claims presses left of x = 50. The press at 10 is claimed, and its release must not raise a
    // cancel either; the press at 100 gets through.
    input.AddPressClaimer(nullptr, [](Vec2 p) { return p.x < 50; });
    Down({10, 10});
    Frame();
    Up();
    Frame();
    EXPECT_EQ(Names(), Names_t{});
    Down({100, 10});
    Frame();
    EXPECT_EQ(Names(), (Names_t{"Fire:Performed"}));
}

// The press starts both actions, with a zero delta and the position (100, 100). The move to 130
// performs both, with a delta of 30. The still frame raises nothing, and the release cancels both
// with zero values, the position included. Within a frame the actions are raised in the order they
// are listed.
TEST_F(ActionSourceTest, DragValuesStartPerformAndCancel) {
    MakeSource(R"([{"name": "Steer", "bindings": ["pointer/delta"]},
                   {"name": "Aim", "bindings": ["pointer/position"]}])");
    Down({100, 100});
    Frame();
    Move({130, 100});
    Frame();
    Frame();  // held still: the delta is zero and the position unchanged
    Up();
    Frame();
    std::vector<std::pair<std::string, Vec2>> got;
    for (const auto& r : log) got.emplace_back(r.what, r.value);
    std::vector<std::pair<std::string, Vec2>> want = {
        {"Steer:Started", {0, 0}},     {"Aim:Started", {100, 100}}, {"Steer:Performed", {30, 0}},
        {"Aim:Performed", {130, 100}}, {"Steer:Canceled", {0, 0}},  {"Aim:Canceled", {0, 0}},
    };
    EXPECT_EQ(got, want);
}

// The tap is raised once the contact is released, with the tap count in x, so a single tap gives
// (1, 0). The empty frames afterwards show that no cancel follows it.
TEST_F(ActionSourceTest, TapIsPerformedOnceWithItsCount) {
    MakeSource(R"([{"name": "Tap", "bindings": ["pointer/tap"]}])");
    Down({10, 10});
    Frame();
    Up();
    Frame();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].what, "Tap:Performed");
    EXPECT_EQ(log[0].value, Vec2(1, 0));
    log.clear();
    Frames(3);
    EXPECT_EQ(Names(), Names_t{});
}

TEST_F(ActionSourceTest, SwitchingDevicesRaisesControlsChanged) {
    MakeSource(R"([{"name": "Go", "bindings": ["key/space", "pointer/press"]}])");
    input.PushKey("space", true);
    Frame();
    input.PushKey("space", false);
    Frame();
    // The keyboard was the first device used and raised no change. Moving to the pointer does, and
    // listeners hear of it before the action that the press performs.
    Down({1, 1});
    Frame();
    EXPECT_EQ(Names(), (Names_t{"Go:Performed", "Go:Canceled", "controls", "Go:Performed"}));
}

TEST_F(ActionSourceTest, ChangingBindingsInCodeRaisesControlsChanged) {
    auto* source = MakeSource(R"([])");
    // Names an action the source doesn't have yet, which adds it. The change is raised during this
    // call, with no frame needed.
    source->SetBindings("Pause", {"key/escape"});
    EXPECT_EQ(Names(), (Names_t{"controls"}));
    input.PushKey("escape", true);
    Frame();
    EXPECT_EQ(Names(), (Names_t{"Pause:Performed"}));
}

TEST_F(ActionSourceTest, LosingADeviceCancelsItsActionsAndTellsListeners) {
    MakeSource(R"([{"name": "Hold", "bindings": ["pointer/press"]}])");
    Down({1, 1});
    Frame();
    // The held action is canceled before the loss is announced, so a listener for the loss finds
    // it already released.
    input.PushDeviceLost("pointer");
    Frame();
    EXPECT_EQ(Names(), (Names_t{"Hold:Performed", "Hold:Canceled", "lost"}));
    input.PushDeviceLost("keyboard");  // not one it uses
    Down({1, 1});                      // presses of a lost device are dropped
    Frame();
    EXPECT_EQ(Names(), Names_t{});
    // The regained device is announced before the new press is performed. Two presses were pushed
    // since the loss, but only one may be performed, as the dropped one doesn't count.
    input.PushDeviceRegained("pointer");
    Frame();
    Down({2, 2});
    Frame();
    EXPECT_EQ(Names(), (Names_t{"regained", "Hold:Performed"}));
}

TEST_F(ActionSourceTest, PollOnlyRaisesNothingButKeepsState) {
    auto* source =
        MakeSource(R"([{"name": "Jump", "bindings": ["key/space"]}])", R"(, "notifications": "PollOnly")");
    input.PushKey("space", true);
    Frame();
    EXPECT_EQ(Names(), Names_t{});
    // The phase still follows the key, so code can read it through FindAction instead of
    // listening.
    EXPECT_EQ(source->FindAction("Jump")->phase, ActionPhase::Performed);
}

TEST_F(ActionSourceTest, DisabledSourceIsSilentAndRestartsFromRest) {
    auto* source = MakeSource(R"([{"name": "Jump", "bindings": ["key/space"]}])");
    source->SetEnabled(false);
    // The press happens a whole frame before the source is enabled again. It therefore has to look
    // at which keys are held and not only at presses of the current frame.
    input.PushKey("space", true);
    Frame();
    EXPECT_EQ(Names(), Names_t{});
    source->SetEnabled(true);
    Frame();  // the key is still held: the enabled source sees it as a press
    EXPECT_EQ(Names(), (Names_t{"Jump:Performed"}));
}

TEST_F(ActionSourceTest, ListenerThatDestroysTheSourceStopsIt) {
    auto* source =
        MakeSource(R"([{"name": "A", "bindings": ["key/a"]}, {"name": "B", "bindings": ["key/a"]}])");
    // Both actions share one key. A is listed first, and its callback disables the source, so B
    // must not be raised later in the same frame, and A gets no cancel either. The logging
    // listener was added earlier, which is why A still appears in the log.
    source->onActionTriggered.Add([&](const engine::ActionCallbackContext&) { source->SetEnabled(false); });
    input.PushKey("a", true);
    Frame();
    EXPECT_EQ(Names(), (Names_t{"A:Performed"}));
}

TEST_F(ActionSourceTest, ValidateReportsBadBindingsNamesAndMixes) {
    auto* source = MakeSource(R"([{"name": "", "bindings": []},
                                  {"name": "Jump", "bindings": ["key/space", "pointer/delta", "mouse/left"]},
                                  {"name": "Jump", "bindings": []}])");
    engine::ValidationReport report;
    source->Validate(report);
    // The first action has no name, the second gives two problems (a mix and an unknown binding),
    // and the third repeats a name: four in all. An empty list of bindings isn't a problem in
    // itself.
    ASSERT_EQ(report.Problems().size(), 4u);
    std::string all;
    // Joined into one text so that the checks don't depend on the order of the problems.
    for (const auto& p : report.Problems()) all += p + "\n";
    EXPECT_NE(all.find("has no name"), std::string::npos) << all;
    EXPECT_NE(all.find("mixes buttons and values"), std::string::npos) << all;
    EXPECT_NE(all.find("unknown binding \"mouse/left\""), std::string::npos) << all;
    EXPECT_NE(all.find("listed twice"), std::string::npos) << all;
}
