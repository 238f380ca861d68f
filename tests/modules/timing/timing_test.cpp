/*
 * Runs a world in steps of 1/60 s and checks when lifetimes, delayed calls and particle effects
 * act. Times are checked from both sides, a little before and a little after the expected moment,
 * because an action falls on a frame and not on an exact time. RunUntil takes real time counted
 * from the start of the test, not a length, so later steps add their offset to the moment they
 * begin. Components are mostly set up on switched-off objects, since counting starts when they
 * become active.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/particles/particle_system.h"
#include "framework/debug/debug.h"
#include "modules/pooling/pool_fixture.h"
#include "modules/timing/delayed_call.h"
#include "modules/timing/lifetime.h"
#include "modules/timing/particle_system_auto_destroy.h"

using namespace Quorvix::Modules;
using Quorvix::Debug;

namespace {

// Records the game time of every scene-wired call it receives.
class CallClock : public engine::Component {
    ENGINE_OBJECT(CallClock, engine::Component)
    std::vector<double> calls;
    // This is game time, which follows the time scale, while RunUntil counts real time. The two
    // agree in the delayed call tests because those leave the scale alone.
    void Tick() { calls.push_back(time().time); }
};

}  // namespace

ENGINE_DEFINE_TYPE(CallClock, "TestCallClock") {
    // The name given here is the one that MakeCall passes to AddListener.
    type.Method("Tick", &CallClock::Tick);
}

namespace {

class TimingTest : public testing::Test, public modules_testing::PoolFixture {
protected:
    // Runs frames of 1/60 s until `seconds` of real time have passed since the start of the test.
    void RunUntil(double seconds) {
        while (world.time().unscaledTime < seconds - 1e-6) world.RunFrame(1 / 60.f);
    }
    // Whether an object still exists.
    static bool Alive(const engine::Ref<engine::GameObject>& o) { return static_cast<bool>(o); }
};

// --- Lifetime -----------------------------------------------------------------------------------

TEST_F(TimingTest, LifetimeDestroysAPlainObjectOnScaledOrRealTime) {
    struct Case {
        bool ignoreTimeScale;
        double goneAfter;  // real seconds, with the time scale at 0.5
    };
    // At half speed, 2 s of game time take 4 s of real time. A lifetime that ignores the scale is
    // gone after 2 real seconds.
    world.time().timeScale = 0.5f;
    for (const Case& c : {Case{false, 4.0}, Case{true, 2.0}}) {
        // The second case begins about 4.1 s into the test, so its limits are counted from here
        // and not from zero.
        const double start = world.time().unscaledTime;
        auto* go = world.CreateObject("Mortal");
        // The duration and the flag must be set before the object becomes active, because the
        // countdown starts then.
        go->SetActive(false);
        auto* lifetime = go->AddComponent<Lifetime>();
        lifetime->duration = 2;
        lifetime->ignoreTimeScale = c.ignoreTimeScale;
        go->SetActive(true);
        engine::Ref<engine::GameObject> handle(go);
        RunUntil(start + c.goneAfter - 0.1);
        EXPECT_TRUE(Alive(handle)) << "ignoreTimeScale " << c.ignoreTimeScale;
        RunUntil(start + c.goneAfter + 0.1);
        EXPECT_FALSE(Alive(handle)) << "ignoreTimeScale " << c.ignoreTimeScale;
    }
}

TEST_F(TimingTest, APooledLifetimeCountsFromEveryHandOutAndNeverWhileWaiting) {
    auto prefab = modules_testing::PooledTemplate("Shot", {{{"type", "Lifetime"}, {"duration", 10}}});
    Poolable* copy = poolMgr->Instantiate(prefab);
    RunUntil(4);
    // Four of the ten seconds have passed at this point. If the count went on in the pool it would
    // end at 10 s, and if it were resumed it would end at 26 s. The checks around 30 s rule out
    // both.
    copy->Release(true);
    EXPECT_FALSE(copy->GetComponent<Lifetime>()->IsCounting());
    RunUntil(20);  // waiting in the pool: nothing happens
    EXPECT_TRUE(copy->IsReleased());
    // Getting the same pointer back shows that the waiting copy is used again, so the rest of the
    // test is about its second life.
    ASSERT_EQ(poolMgr->Instantiate(prefab), copy);
    RunUntil(20 + 9.9);
    EXPECT_FALSE(copy->IsReleased()) << "went away counting from the first hand-out";
    RunUntil(20 + 10.1);
    EXPECT_TRUE(copy->IsReleased());
    EXPECT_EQ(poolMgr->Pool()->WaitingCopies(prefab)->size(), 1u);
}

// --- DelayedCall --------------------------------------------------------------------------------

class DelayedCallTest : public TimingTest {
protected:
    // Sets all fields while the object is off, so the first activation already uses them. The
    // clock member is replaced on each call, so Calls reports only the object made last.
    DelayedCall* MakeCall(bool callOnce, bool looping, float delay) {
        auto* go = world.CreateObject("Caller");
        go->SetActive(false);
        clock = go->AddComponent<CallClock>();
        auto* call = go->AddComponent<DelayedCall>();
        call->callOnceWithoutDelay = callOnce;
        call->looping = looping;
        call->delay = delay;
        call->methodToExecute.AddListener(clock, "Tick");
        go->SetActive(true);
        return call;
    }
    // The call times rounded to tenths of a second.
    std::vector<double> Calls() const {
        // Rounding hides the delay of up to a frame: a call at 2.0167 s becomes 20.167, then 20,
        // then 2.0.
        std::vector<double> out;
        for (double t : clock->calls) out.push_back(std::round(t * 10) / 10);
        return out;
    }
    CallClock* clock = nullptr;
};

TEST_F(DelayedCallTest, LoopingWithAnImmediateCallRunsUntilDisabled) {
    DelayedCall* call = MakeCall(true, true, 5);
    RunUntil(10.5);
    EXPECT_EQ(Calls(), (std::vector<double>{0, 5, 10}));
    call->SetEnabled(false);
    RunUntil(30);
    EXPECT_EQ(Calls().size(), 3u);
}

TEST_F(DelayedCallTest, DisablingBetweenCallsStopsTheLoop) {
    DelayedCall* call = MakeCall(true, true, 5);
    RunUntil(7);
    // The next call would be due at 10 s. Disabling at 7 s drops it, and the run to 20 s would
    // show it if it were still pending.
    call->SetEnabled(false);
    RunUntil(20);
    EXPECT_EQ(Calls(), (std::vector<double>{0, 5}));
}

TEST_F(DelayedCallTest, AOneShotCallRunsOnceAfterEveryEnabling) {
    DelayedCall* call = MakeCall(false, false, 2);
    RunUntil(6);
    call->SetEnabled(false);
    // Enabling again starts a fresh delay, so the second call comes at 6 + 2 = 8 s.
    call->SetEnabled(true);  // at 6 s
    RunUntil(12);
    EXPECT_EQ(Calls(), (std::vector<double>{2, 8}));
}

TEST_F(DelayedCallTest, ALoopKeepsItsDelayAndStartingAgainLeavesOnePendingCall) {
    DelayedCall* call = MakeCall(false, true, 2);
    // The delay is read when a loop starts, so the calls still come at 2 s and 4 s after this
    // change.
    call->delay = 100;  // a running loop keeps its 2 s
    RunUntil(4.5);
    EXPECT_EQ(Calls(), (std::vector<double>{2, 4}));
    call->delay = 1;
    call->StartCall(false);
    // Each start replaces the pending call. From 4.5 s with a delay of 1 the calls come at 5.5 and
    // 6.5, each once. A call left over from the old loop would appear at 6, and two pending starts
    // would double the entries.
    call->StartCall(false);
    RunUntil(6.6);
    EXPECT_EQ(Calls(), (std::vector<double>{2, 4, 5.5, 6.5}));
}

TEST_F(DelayedCallTest, RemovingTheComponentAloneStopsTheCalls) {
    DelayedCall* call = MakeCall(false, true, 1);
    RunUntil(1.5);
    // Only the component is destroyed. The object and its CallClock live on, so the recorded calls
    // can still be read.
    world.Destroy(call);
    RunUntil(5);
    EXPECT_EQ(Calls(), (std::vector<double>{1}));
}

// --- ParticleSystemAutoDestroy ------------------------------------------------------------------

engine::Json Burst(float duration) {
    // A rate of zero emits nothing over time, so these effects are described by their duration
    // alone.
    return {{"type", "ParticleSystem"}, {"duration", duration}, {"looping", false}, {"rateOverTime", 0}};
}

TEST_F(TimingTest, AnEffectGoesAwayWhenItsLongestSystemHasRun) {
    auto* go = world.CreateObject("Effect");
    go->SetActive(false);
    go->AddComponent<engine::ParticleSystem>()->duration = 1;
    auto* child = world.CreateObject("Smoke", &go->transform());
    // The child's system counts too, and the longest one decides: the effect goes at 3 s, not at 1
    // s and not at the sum of 4 s.
    child->AddComponent<engine::ParticleSystem>()->duration = 3;
    go->AddComponent<ParticleSystemAutoDestroy>();
    go->SetActive(true);
    engine::Ref<engine::GameObject> handle(go);
    RunUntil(2.9);
    EXPECT_TRUE(Alive(handle));
    RunUntil(3.1);
    EXPECT_FALSE(Alive(handle));
}

TEST_F(TimingTest, APooledEffectPlaysAgainAndCountsAgainAtEveryHandOut) {
    auto prefab =
        modules_testing::PooledTemplate("Puff", {Burst(1), {{"type", "ParticleSystemAutoDestroy"}}});
    Poolable* copy = poolMgr->Instantiate(prefab);
    auto* system = copy->GetComponent<engine::ParticleSystem>();
    RunUntil(1.1);
    EXPECT_TRUE(copy->IsReleased());
    ASSERT_EQ(poolMgr->Instantiate(prefab), copy);
    EXPECT_TRUE(system->IsPlaying());
    // A cycle time of zero shows that the system starts from the beginning and does not carry on
    // from its first run.
    EXPECT_FLOAT_EQ(system->cycleTime(), 0);
    // The second hand-out is at 1.1 s and the duration is 1 s, so the copy should return at about
    // 2.1 s. The checks stand at 2.0 and 2.2 s.
    RunUntil(1.1 + 0.9);
    EXPECT_FALSE(copy->IsReleased());
    RunUntil(1.1 + 1.1);
    EXPECT_TRUE(copy->IsReleased());
}

TEST_F(TimingTest, AnEffectWithoutParticleSystemsIsReportedAndStays) {
    // The assertion is announced as expected and captured before the component is added, so that
    // it can be compared below.
    Debug::ScopedCapture capture(Debug::Assertions::Expected);
    auto* go = world.CreateObject("Empty");
    go->AddComponent<ParticleSystemAutoDestroy>();
    engine::Ref<engine::GameObject> handle(go);
    // Ten seconds leave room for a removal with any short default delay to show up.
    RunUntil(10);
    EXPECT_TRUE(Alive(handle));
    EXPECT_EQ(capture.Messages(Debug::Severity::Assert),
              std::vector<std::string>{"Couldn't find any ParticleSystem."});
}

}  // namespace
