// Resumable routines: waits, children, several at once, and stopping.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "hook_recorder.h"

namespace {

using coretest::Calls;
using Strings = std::vector<std::string>;

// Routines are started on a world and their steps are compared with the hooks of the same frames.
// Both write into one shared list of calls, so a single comparison shows what ran and in which
// order. Starting a routine runs it up to its first wait, and each later step needs a Frame. Take
// returns the list and empties it, so every check sees only what happened since the one before.
void Note(const std::string& s) {
    Calls().push_back(s);
}

// Waits the given number of times and writes one more line than that; with 0 it ends without
// waiting. The name is taken by value because the coroutine outlives the call that made it, and a
// reference could dangle after the first wait.
engine::Routine Frames(std::string name, int frames) {
    for (int i = 0; i < frames; ++i) {
        Note(name + "." + std::to_string(i));
        co_await engine::NextFrame{};
    }
    Note(name + ".end");
}

engine::Routine Parent(int childFrames) {
    Note("parent.before");
    co_await Frames("child", childFrames);
    Note("parent.after");
    co_await engine::NextFrame{};
    Note("parent.end");
}

class Routines : public ::testing::Test {
protected:
    // The object is inactive while the recorder is added and tagged, so hooks that run on
    // activation already find the tag. The frame and the second clearing drop the lines of the
    // owner's start.
    void SetUp() override {
        coretest::ClearCalls();
        engine::GameObject* go = world.CreateObject("owner");
        go->SetActive(false);
        owner = go->AddComponent<coretest::Recorder>();
        owner->tag = "hook";
        go->SetActive(true);
        Frame();  // past the owner's first frame
        coretest::ClearCalls();
    }
    void Frame() { world.RunFrame(1.0f / 60.0f); }
    Strings Take() { return coretest::TakeCalls(); }
    engine::World world;
    coretest::Recorder* owner = nullptr;
};

TEST_F(Routines, RunAtOnceToTheFirstWaitThenOncePerFrameAfterTheUpdateHooks) {
    owner->StartRoutine(Frames("r", 2));
    EXPECT_EQ(Take(), Strings{"r.0"});
    Frame();
    EXPECT_EQ(Take(), (Strings{"hook.fixed", "hook.update", "r.1", "hook.late"}));
    Frame();
    EXPECT_EQ(Take(), (Strings{"hook.fixed", "hook.update", "r.end", "hook.late"}));
    EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(Routines, SeveralRunSideBySideInTheOrderStarted) {
    // A disabled owner has no update hooks but its routines go on. The Take that follows throws
    // away the line written by disabling.
    owner->SetEnabled(false);
    Take();
    owner->StartRoutine(Frames("a", 2));
    owner->StartRoutine(Frames("b", 1));
    // In the first frame a.1 comes before b.end because a was started first; a needs one frame
    // more.
    Frame();
    Frame();
    EXPECT_EQ(Take(), (Strings{"a.0", "b.0", "a.1", "b.end", "a.end"}));
}

TEST_F(Routines, AParentWaitsForItsChildAndGoesOnInTheFrameTheChildEnds) {
    owner->SetEnabled(false);
    Take();
    owner->StartRoutine(Parent(2));
    EXPECT_EQ(Take(), (Strings{"parent.before", "child.0"}));
    Frame();
    EXPECT_EQ(Take(), Strings{"child.1"});
    Frame();
    EXPECT_EQ(Take(), (Strings{"child.end", "parent.after"}));
    Frame();
    EXPECT_EQ(Take(), Strings{"parent.end"});
}

TEST_F(Routines, AChildThatEndsAtOnceCostsTheParentNoFrame) {
    // The child never waits, so the parent gets past its co_await while still inside StartRoutine.
    owner->StartRoutine(Parent(0));
    EXPECT_EQ(Take(), (Strings{"parent.before", "child.end", "parent.after"}));
}

TEST_F(Routines, StoppingAParentStopsItsChild) {
    owner->SetEnabled(false);
    Take();
    engine::RoutineHandle h = owner->StartRoutine(Parent(3));
    // The parent is waiting inside the child here. If the child lived on, child.1 would appear in
    // the next frame.
    owner->StopRoutine(h);
    Frame();
    Frame();
    EXPECT_EQ(Take(), (Strings{"parent.before", "child.0"}));
    EXPECT_EQ(world.routines().Count(), 0u);
}

engine::Routine Seconds(std::string name, double seconds, bool unscaled) {
    if (unscaled)
        co_await engine::WaitUnscaledSeconds{seconds};
    else
        co_await engine::WaitSeconds{seconds};
    Note(name);
}

TEST_F(Routines, WaitForScaledOrUnscaledSeconds) {
    struct Case {
        float timeScale;
        bool unscaled;
        int expectedFrame;  // the frame (counted from the start) in which the routine goes on; 0: never
    };
    // At 60 frames a second, 0.5 seconds take 30 frames; scale 0.5 doubles that to 60, scale 2
    // halves it to 15. Unscaled waits take 30 whatever the scale.
    const Case cases[] = {{1, false, 30}, {0.5f, false, 60}, {0, false, 0},
                          {0, true, 30},  {2, true, 30},     {2, false, 15}};
    for (const Case& c : cases) {
        // A new world for each case keeps time and scale from carrying over.
        engine::World w;
        w.time().timeScale = c.timeScale;
        coretest::ClearCalls();
        w.routines().Start(Seconds("done", 0.5, c.unscaled), nullptr);
        int doneAt = 0;
        // The limit of 90 lies beyond the slowest case, 60, and leaves doneAt at 0 for the one
        // that never goes on.
        for (int frame = 1; frame <= 90 && !doneAt; ++frame) {
            w.RunFrame(1.0f / 60.0f);
            if (!Calls().empty()) doneAt = frame;
        }
        EXPECT_EQ(doneAt, c.expectedFrame)
            << "scale " << c.timeScale << (c.unscaled ? " unscaled" : " scaled");
    }
}

struct Guard {
    bool* flag;
    ~Guard() { *flag = true; }
};

// The loop has no end, so the guard's destructor can only run when the suspended coroutine itself
// is destroyed.
engine::Routine Forever(bool* cleanedUp) {
    Guard guard{cleanedUp};
    for (;;) {
        Note("tick");
        co_await engine::NextFrame{};
    }
}

TEST_F(Routines, AreStoppedAndCleanedUpWhenTheirOwnerIsDestroyed) {
    owner->SetEnabled(false);
    bool cleanedUp = false;
    owner->StartRoutine(Forever(&cleanedUp));
    Frame();
    world.Destroy(&owner->gameObject());
    Frame();  // the routine still runs in this frame; destruction comes at its end
    EXPECT_TRUE(cleanedUp);
    Frame();
    // Three ticks: one at the start and one in each of the next two frames. The last Frame adds
    // none.
    EXPECT_EQ(Take(), (Strings{"hook.disable", "tick", "tick", "tick", "hook.destroyed"}));
    EXPECT_EQ(world.routines().Count(), 0u);
}

// The handle is passed by pointer because it is assigned only after StartRoutine returns. It must
// not be read before the first wait.
engine::Routine StopsItself(engine::Component* owner, engine::RoutineHandle* self) {
    Note("once");
    co_await engine::NextFrame{};
    // Stopping does not cut off the code that is running; the routine ends at its next co_await.
    owner->StopRoutine(*self);
    Note("after stop, until the next wait");
    co_await engine::NextFrame{};
    Note("never");
}

TEST_F(Routines, ARoutineCanStopItself) {
    owner->SetEnabled(false);
    Take();
    engine::RoutineHandle handle;
    handle = owner->StartRoutine(StopsItself(owner, &handle));
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(Take(), (Strings{"once", "after stop, until the next wait"}));
    EXPECT_FALSE(world.routines().IsRunning(handle));
}

engine::Routine Throws() {
    // Because of this wait the exception is thrown inside Frame, not inside StartRoutine.
    co_await engine::NextFrame{};
    throw std::runtime_error("boom");
}

TEST_F(Routines, AnExceptionEndsOnlyThatRoutineWithALogLine) {
    Strings errors;
    engine::log::ScopedSink sink([&](engine::log::Severity, std::string_view m) { errors.emplace_back(m); });
    owner->SetEnabled(false);
    Take();
    owner->StartRoutine(Throws());
    // Started after the throwing routine, so it shows that the rest of the same frame still runs.
    owner->StartRoutine(Frames("other", 1));
    Frame();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    EXPECT_EQ(Take(), (Strings{"other.0", "other.end"}));
}

}  // namespace
