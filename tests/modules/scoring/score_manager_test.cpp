/*
 * Drives a score through direct calls, through scorables and through resets, and compares both the
 * value and the order of the events raised. ScoreScene builds the world, the score manager and the
 * reset manager, starts the gameflow and then writes each score event as a line of text into log.
 * Tests that care about one step clear the log just before it. The score is a running value: each
 * addition or multiplication works on the result of the one before.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "framework/debug/debug.h"
#include "modules/reset/resetable.h"
#include "modules/reset/resetable_manager.h"
#include "modules/scoring/scorable.h"
#include "modules/scoring/score_manager.h"
#include "modules/support/scene_fixture.h"

using Quorvix::Modules::Resetable;
using Quorvix::Modules::ResetableManager;
using Quorvix::Modules::ScorableAdd;
using Quorvix::Modules::ScorableMult;
using Quorvix::Modules::ScoreManager;

namespace {

// A scene with a ScoreManager (with or without a Resetable beside it) and a record of its events.
struct ScoreScene {
    // With a Resetable, the score manager is built by hand on a switched-off object, so that both
    // components are there before either is created. AddManager would put it on an object of its
    // own.
    explicit ScoreScene(bool resetable = false) {
        engine::GameObject* withResetable = nullptr;
        if (resetable) {
            // The Resetable must be there when the manager is created: both on one object.
            withResetable = fixture.world.CreateObject("ResetableScore");
            withResetable->SetActive(false);
            withResetable->AddComponent<Resetable>();
            score = withResetable->AddComponent<ScoreManager>();
            // AddManager does this listing itself; here it must be done by hand, and before
            // StartGameflow takes the list.
            fixture.managers.emplace_back(score);
        } else {
            score = fixture.AddManager<ScoreManager>();
        }
        resets = fixture.AddManager<ResetableManager>();
        fixture.StartGameflow();
        // The object is switched on only after the gameflow has started, since the Resetable needs
        // the reset manager in place when it registers.
        if (withResetable) withResetable->SetActive(true);
        // The listeners are added last, so the log holds nothing from the start of the scene.
        score->onScoreChanged.Add(
            [this](ScoreManager& m) { log.push_back("changed " + Num(m.CurrentScore())); });
        score->onScoreAdded.Add([this](ScoreManager&, float v) { log.push_back("added " + Num(v)); });
        score->onScoreMultiplied.Add(
            [this](ScoreManager&, float v) { log.push_back("multiplied " + Num(v)); });
    }
    // Keeps one digit after the point by cutting, not rounding: 2.5 becomes "2.500000" and then
    // "2.5", while 1.96 would give "1.9". Test values should therefore have at most one decimal.
    static std::string Num(float v) {
        std::string s = std::to_string(v);
        return s.substr(0, s.find('.') + 2);
    }
    // Creates the scorable on an active object, so it registers at once. Its value is written
    // afterwards, which is early enough because it is read only when the scorable is triggered.
    template <class T>
    T* Scorable(float value) {
        auto* c = fixture.world.CreateObject("Scorable")->AddComponent<T>();
        // The branch not taken is dropped at compile time, so T needs only the field that belongs
        // to it.
        if constexpr (std::is_same_v<T, ScorableAdd>)
            c->scoreGain = value;
        else
            c->scoreMultiplier = value;
        return c;
    }

    modules_testing::SceneFixture fixture;
    ScoreManager* score;
    ResetableManager* resets;
    std::vector<std::string> log;
};

}  // namespace

TEST(ScoreManager, AddingNothingChangesNothingAndRaisesNothing) {
    ScoreScene s;
    s.score->AddScore(0);
    s.score->AddScore(-0.0f);
    // The smallest positive float still counts as nothing, while 1e-30 below is added. The limit
    // lies between the two, so a coarse tolerance would fail this test.
    s.score->AddScore(std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(s.score->CurrentScore(), 0);
    EXPECT_TRUE(s.log.empty());
    s.score->AddScore(1e-30f);
    EXPECT_EQ(s.score->CurrentScore(), 1e-30f) << "a small but real gain counts";
}

TEST(ScoreManager, MultiplyingByOneStillRaisesBothEvents) {
    ScoreScene s;
    s.score->AddScore(3);
    s.log.clear();
    // The score stays at 3, yet both events are raised. This differs from adding zero, which
    // raises none.
    s.score->MultiplyScore(1);
    EXPECT_EQ(s.log, (std::vector<std::string>{"changed 3.0", "multiplied 1.0"}));
}

TEST(ScoreManager, AdditionRaisesChangedThenAdded) {
    ScoreScene s;
    s.score->AddScore(2.5f);
    EXPECT_EQ(s.log, (std::vector<std::string>{"changed 2.5", "added 2.5"}));
}

struct OrderCase {
    const char* name;
    std::vector<std::pair<char, float>> steps;  // '+' add, '*' multiply
    float expected;
};
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class ScoreOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(ScoreOrder, AppliesInTheOrderTriggered) {
    ScoreScene s;
    // Each step gets a new scorable that is triggered at once, so the order of the list is the
    // order of the arithmetic.
    for (auto [op, value] : GetParam().steps) {
        if (op == '+')
            s.Scorable<ScorableAdd>(value)->Trigger();
        else
            s.Scorable<ScorableMult>(value)->Trigger();
    }
    EXPECT_FLOAT_EQ(s.score->CurrentScore(), GetParam().expected);
}

// The first two cases use the same numbers in a different order: (10 * 2) + 5 is 25, but (10 + 5)
// * 2 is 30. Summing all gains before multiplying would make them equal.
INSTANTIATE_TEST_SUITE_P(Cases, ScoreOrder,
                         testing::Values(OrderCase{"AddMultAdd", {{'+', 10}, {'*', 2}, {'+', 5}}, 25},
                                         OrderCase{"AddAddMult", {{'+', 10}, {'+', 5}, {'*', 2}}, 30},
                                         OrderCase{"TimesZero", {{'+', 10}, {'*', 0}}, 0},
                                         OrderCase{"NegativeFactor", {{'+', 4}, {'*', -1.5f}}, -6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Scorable, RegistersWithTheManagerAndManualTriggerUsesItsArgument) {
    ScoreScene s;
    auto* add = s.Scorable<ScorableAdd>(1);
    auto* mult = s.Scorable<ScorableMult>(1);
    EXPECT_EQ(add->ScoreMgr(), s.score);
    EXPECT_EQ(s.score->RegisteredElements().size(), 2u);
    // Both scorables hold the value 1, so using their own values would leave the score at 1. With
    // the arguments it is 0 + 7 = 7, then 7 * 3 = 21.
    add->ManualTrigger(7);
    mult->ManualTrigger(3);
    EXPECT_FLOAT_EQ(s.score->CurrentScore(), 21);
    s.fixture.world.Destroy(&add->gameObject());
    s.fixture.Frames(1);
    EXPECT_EQ(s.score->RegisteredElements().size(), 1u);
}

TEST(Scorable, WithoutAManagerReportsAndChangesNothing) {
    modules_testing::SceneFixture fixture;
    fixture.StartGameflow();
    // The capture starts before the scorables are created, so it includes errors from creation as
    // well as from Trigger. The check asks for at least two messages and leaves the exact number
    // open.
    Quorvix::Debug::ScopedCapture capture;
    auto* add = fixture.world.CreateObject("Orphan")->AddComponent<ScorableAdd>();
    EXPECT_EQ(add->ScoreMgr(), nullptr);
    add->Trigger();
    fixture.world.CreateObject("Orphan")->AddComponent<ScorableMult>()->Trigger();
    EXPECT_GE(capture.Messages(Quorvix::Debug::Severity::Error).size(), 2u);
}

TEST(ScoreManager, AResetableBesideItPutsTheScoreBackToZero) {
    ScoreScene s(true);
    s.score->AddScore(12);
    s.log.clear();
    s.resets->ResetAll();
    EXPECT_EQ(s.score->CurrentScore(), 0);
    // Going back to zero raises the changed event alone, with neither an added nor a multiplied
    // event.
    EXPECT_EQ(s.log, (std::vector<std::string>{"changed 0.0"}));
}

TEST(ScoreManager, WithoutAResetableTheScoreSurvivesAReset) {
    ScoreScene s;
    s.score->AddScore(12);
    // The reset manager is present and runs, but the score manager's object has no Resetable to
    // pass the reset on.
    s.resets->ResetAll();
    EXPECT_EQ(s.score->CurrentScore(), 12);
}

TEST(ScoreManager, WritesAScoreTraceLineOnEveryChange) {
    ScoreScene s;
    std::vector<engine::Json> lines;
    s.fixture.world.trace().SetCallback([&](const engine::Json& j) {
        // The trace can carry other events too, so only the score lines are kept. Each holds the
        // score after the change: 2, then 2 * 1.5 = 3.
        if (j["event"] == "score") lines.push_back(j);
    });
    s.score->AddScore(2);
    s.score->MultiplyScore(1.5f);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["value"], 2.0);
    EXPECT_EQ(lines[1]["value"], 3.0);
}
