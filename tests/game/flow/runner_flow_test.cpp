/*
 * Plays the runner game frame by frame through its start, playing, win and lose states and checks
 * what each step leaves behind. A test builds its own RunnerScene, feeds it touches or direct
 * calls on the flow and the runner, runs frames, and then reads live objects or the trace lines
 * the scene has collected. Waits go through RunUntil, which gives -1 when its frame limit runs
 * out, so a wait is followed by a check of its result or of the state it waited for. No state is
 * carried from one scene to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/data/asset_library.h"
#include "engine/spline/spline_follower.h"
#include "engine/spline/spline_path.h"
#include "framework/core/game_instance.h"
#include "game/bar/bar_manager.h"
#include "game/bar/color_bucket.h"
#include "game/character/runner_character.h"
#include "game/flow/lose_game_state.h"
#include "game/flow/runner_gameflow_manager.h"
#include "game/flow/runner_scene_fixture.h"
#include "game/flow/start_game_state.h"
#include "game/flow/win_game_state.h"
#include "game/level/runner_level.h"
#include "modules/level/level_manager.h"
#include "modules/level/level_progression.h"
#include "modules/reset/resetable.h"
#include "modules/reset/resetable_manager.h"

using runner_testing::RunnerScene;

namespace {

// Presses and lifts the finger, which in the start state enters the playing state.
// Tilts the runner past the limit on a rope: a held finger that does not move adds userForce
// every frame.
void FallOnRope(RunnerScene& s) {
    // The rope mode comes first so that all eight held frames count towards the tilt.
    s.runner->SetModeRope();
    s.Press(270, 480);
    s.Frames(8);
    s.Release();
    // The lift is only queued by Release; this frame delivers it, so the caller goes on with no
    // finger down.
    s.Frames(1);
}

// Looks the level up again on each call, so it reads the current level after a reload too. A level
// must be loaded, since nothing here checks for null.
float ProgressionValue(RunnerScene& s) {
    return s.Level()->Progression()->Value();
}

}  // namespace

TEST(RunnerFlow, FirstFrameLoadsLevelZeroAndWaitsInTheStartStateOnTheFirstSpline) {
    RunnerScene s;
    EXPECT_EQ(s.CurrentStateName(), "RunnerStartGameState");
    ASSERT_NE(s.Level(), nullptr);
    EXPECT_EQ(s.Level()->levelIndex, 0);
    EXPECT_EQ(s.follower->spline(), s.Level()->trackSplines[0].get());
    EXPECT_DOUBLE_EQ(s.follower->GetPercent(), 0.0);
    EXPECT_FALSE(s.follower->follow);
    // The length is that of the whole track, not of the spline being followed: 10 + 30 = 40.
    EXPECT_FLOAT_EQ(s.flow->CurrentLevelLength(), 40.0f);
    auto loaded = s.TraceOf("level_loaded");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]["index"], 0);
    EXPECT_EQ(loaded[0]["name"], "Level_0");
    auto entered = s.TraceOf("state_enter");
    // Exactly one entry shows that the start state was entered once, not entered again by the
    // level load.
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0]["state"], "RunnerStartGameState");

    // Half a second of game time without a touch, at 60 frames a second.
    s.Frames(30);
    EXPECT_DOUBLE_EQ(s.follower->GetPercent(), 0.0) << "the character stands still before the first press";
}

TEST(RunnerFlow, APressStartsPlayingAndTheFollowerRunsOnlyWhilePlaying) {
    RunnerScene s;
    s.Tap();
    EXPECT_EQ(s.CurrentStateName(), "RunnerPlayingGameState");
    EXPECT_TRUE(s.follower->follow);
    s.Frames(30);
    EXPECT_GT(s.follower->GetPercent(), 0.0);
    EXPECT_EQ(s.CurrentStateName(), "RunnerPlayingGameState") << "a press while playing changes nothing";
}

// Follows a complete run over level 0. Progression is the distance covered on all splines over the
// total length, so finishing the first spline gives 10 / (10 + 30) = 0.25, and the second has to
// carry on from there instead of starting at 0.
TEST(RunnerFlow, SplinesOfTenAndThirtyGiveAQuarterAtTheSwitchAndWinAtTheEnd) {
    RunnerScene s;
    s.Tap();
    // 200 frames are a little over three seconds; a runner that stalls makes this -1 and the next
    // line stops the test.
    int frames = s.RunUntil([&] { return s.flow->CurrentSplineIndex() == 1; }, 200);
    ASSERT_GT(frames, 0) << "the character never reached the end of the first spline";
    EXPECT_FLOAT_EQ(s.flow->CompletedSplinesLength(), 10.0f);
    EXPECT_EQ(s.follower->spline(), s.Level()->trackSplines[1].get());
    EXPECT_NEAR(ProgressionValue(s), 0.25f, 1e-4f);
    // One frame past the switch tells a continued progression from a restarted one. The upper
    // bound of 0.26 leaves room for 0.01 * 40 = 0.4 units of movement in that frame.
    s.Frames(1);
    EXPECT_GT(ProgressionValue(s), 0.25f);
    EXPECT_LT(ProgressionValue(s), 0.26f) << "progression continues from 0.25";

    // Waits for the end of the win sequence, not for the state, so the state checked below is the
    // one the sequence leads to.
    frames = s.RunUntil([&] { return !s.TraceOf("win_sequence_over").empty(); }, 400);
    ASSERT_GT(frames, 0) << "the win sequence never ended";
    EXPECT_FLOAT_EQ(ProgressionValue(s), 1.0f);
    EXPECT_EQ(s.CurrentStateName(), "RunnerWinGameState");
    EXPECT_FLOAT_EQ(s.follower->followSpeed, 0.0f);

    // One progression line per frame at most.
    std::set<int64_t> frameNumbers;
    // Inserting a frame number a second time returns false in `second`, which fails the check and
    // prints the offending line.
    for (const auto& line : s.TraceOf("progression"))
        EXPECT_TRUE(frameNumbers.insert(line["frame"].get<int64_t>()).second) << line.dump();
    // Guards the loop above against passing on a handful of lines: uniqueness means little unless
    // progression was written in many frames.
    EXPECT_GT(frameNumbers.size(), 100u);

    s.Press(270, 480);
    s.Frames(2);
    EXPECT_EQ(s.CurrentStateName(), "RunnerWinGameState") << "a press in the win state changes nothing";
}

// With a single spline there is no switch on the way: reaching its end has to win directly, and
// progression is measured against that spline alone.
TEST(RunnerFlow, ALevelOfOneSplineWinsAtItsEndAndMeasuresProgressionOnIt) {
    RunnerScene s;
    // Index 1 is the second level of the list, whose track is one spline of 20 units.
    s.levelMgr->LoadLevel(1);
    s.Frames(1);
    s.flow->SwitchGameState<StartGameState>(true);  // refused: already there; the level is set below
    s.runner->SetFollowedSpline(s.Level()->trackSplines[0].get(), true);
    s.Tap();
    s.Frames(60);
    // The total is 20, so a distance of 5 would give 0.25. The runner's own distance is used,
    // which keeps the check independent of its speed.
    EXPECT_NEAR(ProgressionValue(s), s.runner->Distance() / 20.0f, 1e-5f);
    EXPECT_GT(ProgressionValue(s), 0.0f);
    int frames = s.RunUntil([&] { return s.CurrentStateName() == "RunnerWinGameState"; }, 400);
    ASSERT_GT(frames, 0);
    // The index has not moved past the only spline, even though its end was reached.
    EXPECT_EQ(s.flow->CurrentSplineIndex(), 0);
}

// Wins both levels in turn. The list holds two, so the first NextLevel goes from index 0 to 1 and
// the second wraps from 1 back to 0.
TEST(RunnerFlow, NextLevelGoesThroughTheListAndStartsAgainAfterTheLast) {
    RunnerScene s;
    // The same state object serves both rounds; it is not fetched again after the level changes.
    auto* win = s.flow->GetGameState<RunnerWinGameState>();
    ASSERT_NE(win, nullptr);
    s.Tap();
    // The limit of 800 frames, about 13 seconds, has to cover the run over the track and the win
    // sequence after it.
    ASSERT_GT(s.RunUntil([&] { return s.CurrentStateName() == "RunnerWinGameState"; }, 800), 0);

    win->NextLevel();
    // State and level index are read before another frame runs, so NextLevel must have done both
    // changes by the time it returns.
    EXPECT_EQ(s.CurrentStateName(), "RunnerStartGameState");
    EXPECT_EQ(s.levelMgr->CurrentLevel()->levelIndex, 1);
    s.Frames(1);
    EXPECT_EQ(s.follower->spline(), s.Level()->trackSplines[0].get());
    // Winning brought the follow speed down to 0; the next level has to begin with the reset speed
    // again.
    EXPECT_FLOAT_EQ(s.follower->followSpeed, RunnerCharacter::kResetSpeed);

    s.Tap();
    ASSERT_GT(s.RunUntil([&] { return s.CurrentStateName() == "RunnerWinGameState"; }, 800), 0);
    win->NextLevel();
    s.Frames(1);
    EXPECT_EQ(s.levelMgr->CurrentLevel()->levelIndex, 0) << "after the last level the first comes again";
    EXPECT_EQ(s.CurrentStateName(), "RunnerStartGameState");
}

// Records the order in which a retry announces its effects. Other code listens to these events, so
// a changed order is a change of behaviour even when the final state is the same.
TEST(RunnerFlow, RetryAfterAFallRunsItsEffectsInOrder) {
    RunnerScene s;
    // An extra object whose only task is to show when the reset reaches resetable components.
    auto* resetObject = s.world.CreateObject("Resetable");
    auto* resetable = resetObject->AddComponent<Quorvix::Modules::Resetable>();
    s.Tap();
    s.Frames(20);
    FallOnRope(s);
    // The finger stays down for several frames on the rope, yet the fall is reported once.
    ASSERT_EQ(s.TraceOf("fall").size(), 1u);
    ASSERT_GT(s.RunUntil([&] { return s.CurrentStateName() == "RunnerLoseGameState"; }, 120), 0);
    EXPECT_EQ(s.TraceOf("death_sequence_over").size(), 1u);

    std::vector<std::string> journal;
    auto* lose = s.flow->GetGameState<RunnerLoseGameState>();
    auto* start = s.flow->GetGameState<RunnerStartGameState>();
    auto* animator = s.runner->GetComponent<engine::Animator>();
    // Handlers are added only now, after the lose state is reached, so the journal holds nothing
    // of the first load, the run or the fall.
    s.levelMgr->onLevelUnloaded.Add([&](auto&, auto&) { journal.push_back("unloaded"); });
    s.levelMgr->onNewLevelLoaded.Add([&](auto&) {
        journal.push_back("loaded");
        // The spline index must already be back at 0 when the new level is announced, because
        // listeners may read it at that moment.
        EXPECT_EQ(s.flow->CurrentSplineIndex(), 0);
    });
    s.levelMgr->onLevelReloaded.Add([&](auto&) { journal.push_back("reloaded"); });
    lose->onExit.Add([&] { journal.push_back("lose.exit"); });
    start->onEnter.Add([&] { journal.push_back("start.enter"); });
    resetable->onReset.Add([&](auto&) { journal.push_back("reset"); });
    animator->parameterChanged.Add(
        [&](const std::string& name, bool value) { journal.push_back(name + "=" + (value ? "1" : "0")); });
    s.left->OnColorChange.Add([&](auto&, auto) { journal.push_back("left.color"); });
    s.right->OnColorChange.Add([&](auto&, auto) { journal.push_back("right.color"); });
    BarManager::Instance()->OnWeightModified.Add([&](float, ColorBucket*) { journal.push_back("weight"); });
    bool placed = false;
    // The follower can move more than once during the retry. Only the first move that finds it at
    // percent 0 on the first spline of the current level is noted, and the null check covers a
    // move while no level is current.
    s.follower->onMoved.Add([&] {
        if (!placed && s.follower->GetPercent() == 0.0 && s.Level() &&
            s.follower->spline() == s.Level()->trackSplines[0].get()) {
            placed = true;
            journal.push_back("on.first.spline");
        }
    });

    // No frame runs between this call and the comparison, so every expected entry has to come from
    // inside Retry.
    lose->Retry();

    // The level is replaced while the lose state is still active, then the states change, and the
    // reset comes after the start state is entered. The runner is put on the track before its
    // animator, bucket colours and bar weight follow. Whole vectors are compared, so an extra or
    // repeated entry fails as well as a missing one.
    std::vector<std::string> expected = {"unloaded",    "loaded",      "reloaded",        "lose.exit",
                                         "start.enter", "reset",       "on.first.spline", "hasLost=0",
                                         "left.color",  "right.color", "weight"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(s.CurrentStateName(), "RunnerStartGameState");
    // These values were all changed or put at risk by the run and the fall; a leftover would carry
    // over into the next attempt.
    EXPECT_FLOAT_EQ(s.flow->CompletedSplinesLength(), 0.0f);
    EXPECT_FLOAT_EQ(s.follower->followSpeed, RunnerCharacter::kResetSpeed);
    EXPECT_FLOAT_EQ(s.runner->CurrentRotation(), 0.0f);
    EXPECT_TRUE(s.runner->IsAllowedToMove());
    EXPECT_FLOAT_EQ(s.Level()->Progression()->Value(), 0.0f);
    EXPECT_EQ(s.TraceOf("level_reloaded").size(), 1u);
}

TEST(RunnerFlow, TwoGameOversBeforeTheDeathAnimationEndEnterTheLoseStateOnceAndLeaveNoHandlerBehind) {
    RunnerScene s;
    s.Tap();
    // Both calls come before the death animation starts, so two waits for its end are pending at
    // once.
    s.flow->GameOver();
    s.flow->GameOver();
    // Starts the animation by hand, as no fall happens here; its end is what moves the flow to the
    // lose state.
    s.runner->SetDeathAnimation(true);
    ASSERT_GT(s.RunUntil([&] { return s.CurrentStateName() == "RunnerLoseGameState"; }, 120), 0);
    s.Frames(5);
    EXPECT_EQ(s.TraceOf("state_enter").back()["state"], "RunnerLoseGameState");
    int loseEntries = 0;
    // Each comparison adds 1 or 0, which counts the entries over the whole trace, including any
    // made during the five extra frames.
    for (const auto& line : s.TraceOf("state_enter")) loseEntries += line["state"] == "RunnerLoseGameState";
    EXPECT_EQ(loseEntries, 1);

    s.Press(270, 480);
    s.Frames(2);
    EXPECT_EQ(s.CurrentStateName(), "RunnerLoseGameState") << "a press in the lose state changes nothing";
    s.Release();
    s.Frames(1);

    // Goes back through start into playing, the state in which a leftover handler would show by
    // throwing the game into the lose state.
    s.flow->GetGameState<RunnerLoseGameState>()->Retry();
    s.Frames(1);
    s.Tap();
    ASSERT_EQ(s.CurrentStateName(), "RunnerPlayingGameState");
    // Both waits were used up by the first death animation: another one changes nothing now.
    s.runner->OnDeathAnimationOver.Raise();
    EXPECT_EQ(s.CurrentStateName(), "RunnerPlayingGameState");
}

// Sequences of no length end inside the call that starts them: the flow listens before that.
TEST(RunnerFlow, SequencesOfNoLengthStillEndInTheirState) {
    // One row per sequence length under test. `fall` picks how the run ends: off a rope, or by
    // running to the end of the track.
    struct Case {
        const char* what;
        float winAnimationTime;
        float timeToDie;
        bool fall;
        const char* state;
    };
    const Case cases[] = {
        {"win sequence of 0 s", 0, 1, false, "RunnerWinGameState"},
        {"death sequence of 0 s", 0.5f, 0, true, "RunnerLoseGameState"},
        {"death sequence of -1 s", 0.5f, -1, true, "RunnerLoseGameState"},
    };
    for (const Case& c : cases) {
        // A new scene per case, so the times set for one row do not reach the next.
        RunnerScene s;
        s.runner->winAnimationTime = c.winAnimationTime;
        s.runner->timeToDie = c.timeToDie;
        s.Tap();
        if (c.fall) FallOnRope(s);
        // The result is not needed: if the limit runs out, the check below fails and names the
        // case.
        s.RunUntil([&] { return s.CurrentStateName() == c.state; }, 600);
        EXPECT_EQ(s.CurrentStateName(), c.state) << c.what;
    }
}

// A win while tilted first straightens the runner; a rate that cannot do it straightens at once.
TEST(RunnerFlow, AWinWhileTiltedEndsWhateverTheRotationRate) {
    // 100 can turn the runner upright over several frames, while 0 would never get there and -5
    // would turn it the wrong way.
    for (float rate : {100.0f, 0.0f, -5.0f}) {
        RunnerScene s;
        s.runner->nRotationPerSecond = rate;
        s.Tap();
        s.runner->SetModeRope();
        s.Press(270, 480);
        s.Frames(2);
        // The case is only meaningful with a tilt to undo. Two held frames give one, against the
        // eight that FallOnRope uses to go past the limit.
        ASSERT_NE(s.runner->CurrentRotation(), 0.0f);
        // Win comes before the animation so that the flow is already listening when the sequence
        // ends.
        s.flow->Win();
        s.runner->SetWinAnimation(true);
        s.RunUntil([&] { return s.CurrentStateName() == "RunnerWinGameState"; }, 300);
        EXPECT_EQ(s.CurrentStateName(), "RunnerWinGameState") << "rate " << rate;
    }
}

TEST(RunnerFlow, AFailedReloadIsReportedAndTheGameStillReturnsToStart) {
    RunnerScene s;
    s.Tap();
    s.flow->GameOver();
    s.runner->SetDeathAnimation(true);
    ASSERT_GT(s.RunUntil([&] { return s.CurrentStateName() == "RunnerLoseGameState"; }, 120), 0);
    // Takes the level away beforehand, which leaves Retry nothing to reload and forces its error
    // path.
    s.levelMgr->UnloadCurrentLevel();

    std::vector<std::string> errors;
    {
        // The sink listens only inside this block, so just the errors logged during Retry are
        // collected.
        engine::log::ScopedSink sink([&](engine::log::Severity severity, std::string_view message) {
            if (severity == engine::log::Severity::Error) errors.emplace_back(message);
        });
        s.flow->GetGameState<RunnerLoseGameState>()->Retry();
    }
    // Comparing the full vector demands this one message and no second error.
    EXPECT_EQ(errors, std::vector<std::string>{"Something went wrong when reloading the level."});
    EXPECT_EQ(s.CurrentStateName(), "RunnerStartGameState");
    // Runs the start state on without a level, which must not bring the test down.
    s.Frames(2);
}

// The edit-time check refuses such a level; one that reaches play anyway never divides by its
// length of 0: every progression written is a number.
TEST(RunnerFlow, ATrackOfNoLengthKeepsTheProgressionFinite) {
    RunnerScene s;
    auto zero = s.world.assets().LoadTemplate("levels/zero_length.level.json");
    ASSERT_NE(s.levelMgr->LoadLevel(zero), nullptr);
    s.Frames(1);
    ASSERT_FLOAT_EQ(s.flow->CurrentLevelLength(), 0.0f);
    // Puts the runner on the new level's track by hand, as the level was swapped while the start
    // state was already active.
    s.runner->SetFollowedSpline(s.Level()->trackSplines[0].get(), true);
    s.Tap();
    s.Frames(30);
    const auto lines = s.TraceOf("progression");
    // Without this check an empty trace would let the loop below pass without looking at a single
    // value.
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) EXPECT_TRUE(std::isfinite(line["value"].get<double>())) << line.dump();
    EXPECT_TRUE(std::isfinite(ProgressionValue(s)));
}
