// Hook order of components, checked as tables of expected calls per step.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "hook_recorder.h"

namespace {

using coretest::Calls;
using coretest::Recorder;
using Strings = std::vector<std::string>;

// Drives a private world frame by frame and compares the hooks its recorders write into the shared
// call list with exact expected sequences. Spawn puts a recorder on a new object, Frame advances
// the world by a sixtieth of a second, and Take moves the list out, so a comparison covers what
// happened since the previous Take. SetUp empties the list because the end of an earlier test's
// world may have left destruction hooks in it. Longer scenarios are tables of Step run by
// RunSteps. The order expected within a frame is physics step, first-frame hooks, update, late
// update, then the pending destructions.
class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { coretest::ClearCalls(); }

    // An object with one recorder; the tag is set before the creation hook can run.
    template <class R = Recorder>
    R* Spawn(const std::string& tag, bool active = true, engine::Transform* parent = nullptr) {
        engine::GameObject* go = world.CreateObject(tag, parent);
        // The object is switched off before the component is added, so that creation waits for the
        // SetActive(true) below; otherwise "create" could be recorded under the default tag "r".
        // Under an inactive parent that last call runs no hook yet.
        go->SetActive(false);
        R* r = go->AddComponent<R>();
        r->tag = tag;
        if (active) go->SetActive(true);
        return r;
    }
    void Frame() { world.RunFrame(1.0f / 60.0f); }
    // The calls since the previous Take().
    Strings Take() { return coretest::TakeCalls(); }

    engine::World world;
};

// One row of a scenario. Rows build on each other: the world and the captured pointers carry over,
// so a row can't be moved or run alone.
struct Step {
    const char* what;
    std::function<void()> act;  // may be empty
    bool frame;                 // run one frame after acting
    // The exact calls in order, those made by `act` first and those of the frame after them; an
    // empty list demands silence.
    Strings expected;
};

// Takes the list and runs frames through callbacks because Take and Frame are protected in the
// fixture and can't be called from a free function.
void RunSteps(Lifecycle& fixture, const std::vector<Step>& steps, const std::function<Strings()>& take,
              const std::function<void()>& frame) {
    (void)fixture;
    for (const Step& s : steps) {
        if (s.act) s.act();
        if (s.frame) frame();
        // A mismatch doesn't stop the table. Since `take` has emptied the list, the next step is
        // still compared with its own calls alone.
        EXPECT_EQ(take(), s.expected) << "step: " << s.what;
    }
}

// Expands inside a test body, which is a member of a class derived from the fixture, so the two
// lambdas may use its protected members.
#define RUN_STEPS(steps) \
    RunSteps(            \
        *this, steps, [this] { return Take(); }, [this] { Frame(); })

TEST_F(Lifecycle, AComponentMadeInCodeGoesThroughTheFramePhasesInOrder) {
    // Null until the first step runs; the lambdas capture the variable by reference and so see the
    // pointer that step stores. After the destroying frame it dangles, and the last step leaves it
    // alone.
    Recorder* a = nullptr;
    std::vector<Step> steps = {
        {"add", [&] { a = Spawn("a"); }, false, {"a.create", "a.enable"}},
        {"first frame: no physics step before the first-frame hook",
         nullptr,
         true,
         {"a.first", "a.update", "a.late"}},
        {"second frame", nullptr, true, {"a.fixed", "a.update", "a.late"}},
        {"destroy: nothing until the end of the frame", [&] { world.Destroy(&a->gameObject()); }, false, {}},
        {"the frame that destroys it runs no more frame hooks", nullptr, true, {"a.disable", "a.destroyed"}},
        {"nothing after", nullptr, true, {}},
    };
    RUN_STEPS(steps);
}

TEST_F(Lifecycle, ADisabledComponentIsCreatedAtFirstActivationAndStartsWhenEnabled) {
    Recorder* a = nullptr;
    // Creation depends on the object being active, not on the component being enabled: activation
    // yields "a.create" without "a.enable". Although several frames have run by then, the
    // component's own first frame still has no "a.fixed".
    std::vector<Step> steps = {
        {"on an inactive object", [&] { a = Spawn("a", false); }, true, {}},
        {"disable it while inactive", [&] { a->SetEnabled(false); }, true, {}},
        {"activation creates it although it is disabled",
         [&] { a->gameObject().SetActive(true); },
         true,
         {"a.create"}},
        {"enable", [&] { a->SetEnabled(true); }, false, {"a.enable"}},
        {"its first frame comes with the next frame", nullptr, true, {"a.first", "a.update", "a.late"}},
    };
    RUN_STEPS(steps);
}

TEST_F(Lifecycle, EnabledAndDisabledHooksFollowEveryChangeOfEnabledAndActive) {
    Recorder* parent = nullptr;
    Recorder* child = nullptr;
    // The enable and disable hooks report changes of the combined state, enabled and active in the
    // hierarchy. Changing one half while the other is already off records nothing, as when the
    // child is disabled under an inactive parent. Frame hooks go phase by phase across components,
    // so both "first" calls precede both "update" calls.
    std::vector<Step> steps = {
        {"spawn",
         [&] {
             parent = Spawn("p");
             child = Spawn("c", true, &parent->transform());
         },
         false,
         {"p.create", "p.enable", "c.create", "c.enable"}},
        {"disable the child", [&] { child->SetEnabled(false); }, false, {"c.disable"}},
        {"disable again: no change", [&] { child->SetEnabled(false); }, false, {}},
        {"enable the child", [&] { child->SetEnabled(true); }, false, {"c.enable"}},
        {"deactivate the parent",
         [&] { parent->gameObject().SetActive(false); },
         false,
         {"p.disable", "c.disable"}},
        {"inactive objects get no frame hooks", nullptr, true, {}},
        {"disable the child while inactive", [&] { child->SetEnabled(false); }, false, {}},
        {"reactivate the parent: the child stays disabled",
         [&] { parent->gameObject().SetActive(true); },
         false,
         {"p.enable"}},
        {"enable the child", [&] { child->SetEnabled(true); }, false, {"c.enable"}},
        {"both run, each with its first frame",
         nullptr,
         true,
         {"p.first", "c.first", "p.update", "c.update", "p.late", "c.late"}},
        {"deactivate the child object itself",
         [&] { child->gameObject().SetActive(false); },
         true,
         {"c.disable", "p.fixed", "p.update", "p.late"}},
    };
    RUN_STEPS(steps);
}

TEST_F(Lifecycle, PauseAndResumeReachOnlyEnabledAndActiveComponents) {
    Spawn("on");
    // Spawned active and then disabled, so it has been created and differs from "inactive", which
    // has not.
    Spawn("off")->SetEnabled(false);
    Spawn("inactive", false);
    // Drops the creation, enable and disable calls of the setup, leaving the pause hooks alone in
    // the list.
    Take();
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    // The inner parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(Take(), (Strings{"on.pause", "on.resume"}));
}

TEST_F(Lifecycle, AComponentOnAnObjectThatWasNeverActiveHearsNothing) {
    Recorder* a = Spawn("a", false);
    Frame();
    // Without a creation hook there is no matching "destroyed", even though the object really is
    // destroyed by the next frame.
    world.Destroy(&a->gameObject());
    Frame();
    EXPECT_EQ(Take(), Strings{});
}

TEST_F(Lifecycle, TheDestroyedHookRunsForEveryCreatedComponentIncludingDisabledOnes) {
    Recorder* a = Spawn("a");
    Recorder* b = Spawn("b");
    // Its "b.disable" falls before the Take below, so the expected list holds just "b.destroyed"
    // for it: the disable hook isn't repeated at destruction.
    b->SetEnabled(false);
    Spawn("never", false);
    Take();
    world.Destroy(&a->gameObject());
    world.Destroy(&b->gameObject());
    Frame();
    EXPECT_EQ(Take(), (Strings{"a.disable", "a.destroyed", "b.destroyed"}));
}

TEST_F(Lifecycle, ObjectsCreatedDuringAFrameHaveTheirFirstFrameOnTheNext) {
    Recorder* a = Spawn("a");
    Frame();
    Take();
    a->react = [&](Recorder&, const std::string& hook) {
        // The frame count limits the spawn to the second frame; without it the third frame would
        // make another "n" and change the last expected list.
        if (hook == "update" && world.time().frameCount == 2) Spawn("n");
    };
    Frame();
    // Creation and enabling run at once, in the middle of a's update, but "n" gets no late update
    // in this frame because it hasn't had its first frame.
    EXPECT_EQ(Take(), (Strings{"a.fixed", "a.update", "n.create", "n.enable", "a.late"}));
    Frame();
    // The first-frame pass comes after the physics step, so "n" has no "n.fixed" here, yet it
    // joins update and late update right away.
    EXPECT_EQ(Take(), (Strings{"a.fixed", "n.first", "a.update", "n.update", "a.late", "n.late"}));
}

// Components that wait for their first frame while disabled or inactive hear it on the first
// frame they are ready for, however long they waited, and in the order they were made.
TEST_F(Lifecycle, WaitingComponentsHaveTheirFirstFrameOnceReadyInTheOrderTheyWereMade) {
    Recorder* a = Spawn("a");
    a->SetEnabled(false);
    Recorder* b = Spawn("b", false);
    Recorder* c = Spawn("c");
    c->SetEnabled(false);
    // Several frames pass with nothing ready, to show that waiting components keep their place in
    // line and don't lose their first frame.
    for (int i = 0; i < 5; ++i) Frame();
    Take();
    // Readied in the reverse order, between frames: b is made by its activation.
    c->SetEnabled(true);
    b->gameObject().SetActive(true);
    a->SetEnabled(true);
    EXPECT_EQ(Take(), (Strings{"c.enable", "b.create", "b.enable", "a.enable"}));
    Frame();
    // The order is a, c, b although b was spawned before c: b's creation hook ran only at its
    // activation, after those of the other two. The order of enabling, c, b, a, plays no part, and
    // the update phases follow the same creation order.
    EXPECT_EQ(Take(), (Strings{"a.first", "c.first", "b.first", "a.update", "c.update", "b.update", "a.late",
                               "c.late", "b.late"}));
    // Disabled and enabled again: no second first frame.
    a->SetEnabled(false);
    Frame();
    a->SetEnabled(true);
    Take();
    Frame();
    EXPECT_EQ(Take(), (Strings{"a.fixed", "c.fixed", "b.fixed", "a.update", "c.update", "b.update", "a.late",
                               "c.late", "b.late"}));
}

// A first-frame hook that readies components waiting in line: one after it hears its first frame
// in the same pass, one before it at the next frame.
TEST_F(Lifecycle, ComponentsReadiedByAFirstFrameHookHearTheirOwn) {
    Recorder* before = Spawn("before");
    before->SetEnabled(false);
    Recorder* r = Spawn("r");
    Recorder* after = Spawn("after");
    after->SetEnabled(false);
    // By the time r's first-frame hook runs, the pass has gone by `before` but has not yet reached
    // `after`.
    r->react = [&](Recorder&, const std::string& hook) {
        if (hook != "first") return;
        before->SetEnabled(true);
        after->SetEnabled(true);
    };
    Take();
    Frame();
    // `before` is enabled here yet gets no update or late update, because those wait until it has
    // had its first frame.
    EXPECT_EQ(Take(), (Strings{"r.first", "before.enable", "after.enable", "after.first", "r.update",
                               "after.update", "r.late", "after.late"}));
    Frame();
    // "before.first" comes after the physics steps of the other two, so `before` has no fixed call
    // until a later frame.
    EXPECT_EQ(Take(), (Strings{"r.fixed", "after.fixed", "before.first", "before.update", "r.update",
                               "after.update", "before.late", "r.late", "after.late"}));
}

TEST_F(Lifecycle, ObjectsDestroyedDuringAFrameLoseTheirRemainingHooksOfThatFrame) {
    Recorder* a = Spawn("a");
    Recorder* b = Spawn("b");
    Recorder* c = Spawn("c");
    Frame();
    Take();
    // A Ref rather than the raw pointer, since it can be asked after the destruction whether its
    // target still exists.
    engine::Ref<Recorder> bRef(b);
    bool stillThereInTheFrame = false;
    a->react = [&](Recorder& self, const std::string& hook) {
        if (hook != "update") return;
        world.Destroy(&b->gameObject());    // later in the update list
        world.Destroy(&self.gameObject());  // itself
        // Destroy only marks the object, so the reference still reads as set here and turns empty
        // once the frame has ended.
        stillThereInTheFrame = static_cast<bool>(bRef);
    };
    Frame();
    EXPECT_TRUE(stillThereInTheFrame);
    EXPECT_FALSE(bRef);
    // Destruction follows the order in which it was asked.
    EXPECT_EQ(Take(), (Strings{"a.fixed", "b.fixed", "c.fixed", "a.update", "c.update", "c.late", "b.disable",
                               "b.destroyed", "a.disable", "a.destroyed"}));
    (void)c;
}

// A frame long enough for three physics steps: a component that destroys itself (or its object)
// in its first step hears no further hook of that frame before its destruction.
TEST_F(Lifecycle, DestroyedInItsOwnFixedStepItHearsNothingMoreThatFrame) {
    struct Case {
        const char* what;
        bool wholeObject;
    };
    for (const Case c : {Case{"the component", false}, Case{"its object", true}}) {
        Recorder* r = Spawn("r");
        // The recorder needs its first frame behind it, because a component that hasn't started
        // gets no physics steps and the hook under test would not run.
        Frame();
        Take();
        r->react = [&](Recorder& self, const std::string& hook) {
            if (hook != "fixed") return;
            if (c.wholeObject)
                world.Destroy(&self.gameObject());
            else
                world.Destroy(&self);
        };
        world.RunFrame(3.0f / 60.0f);
        // A single "r.fixed" although the frame holds three steps: being marked for destruction
        // silences the other two steps, the update and the late update.
        EXPECT_EQ(Take(), (Strings{"r.fixed", "r.disable", "r.destroyed"})) << c.what;
    }
}

TEST_F(Lifecycle, DestructionHooksMayDestroyAndCreateObjects) {
    Recorder* a = Spawn("a");
    Recorder* b = Spawn("b");
    Take();
    a->react = [&](Recorder&, const std::string& hook) {
        if (hook != "destroyed") return;
        world.Destroy(&b->gameObject());
        Spawn("n");
    };
    world.Destroy(&a->gameObject());
    Frame();
    // b still has its full frame, since a is destroyed after the late updates. Spawn runs its
    // hooks immediately while Destroy queues, so "n.create" precedes "b.disable" even though b's
    // destruction was asked for first. The queue is drained in the same frame, including what was
    // added meanwhile.
    EXPECT_EQ(Take(), (Strings{"b.first", "b.update", "b.late", "a.disable", "a.destroyed", "n.create",
                               "n.enable", "b.disable", "b.destroyed"}));
    Frame();
    EXPECT_EQ(Take(), (Strings{"n.first", "n.update", "n.late"}));
}

TEST_F(Lifecycle, AChildDestroyedWithItsParentHearsItsHooksOnce) {
    Recorder* p = Spawn("p");
    Recorder* c = Spawn("c", true, &p->transform());
    Take();
    // The child is queued on its own and is also part of the parent's subtree, so it could be
    // reached twice; its hooks must still run once.
    world.Destroy(&c->gameObject());
    world.Destroy(&p->gameObject());
    Frame();
    EXPECT_EQ(Take(), (Strings{"c.disable", "c.destroyed", "p.disable", "p.destroyed"}));
    EXPECT_EQ(world.activeScene().ObjectCount(), 0u);
}

TEST_F(Lifecycle, AnObjectAskedToBeDestroyedStartsNoNewComponents) {
    // The first component's creation hook destroys the object before its sibling is created,
    // so the sibling never starts and never needs a destroyed hook.
    engine::GameObject* go = world.CreateObject("x");
    go->SetActive(false);
    auto* first = go->AddComponent<coretest::EarlyRecorder>();
    first->tag = "first";
    auto* second = go->AddComponent<Recorder>();
    second->tag = "second";
    first->react = [&](Recorder& self, const std::string& hook) {
        if (hook == "create") world.Destroy(&self.gameObject());
    };
    go->SetActive(true);
    Frame();
    // The enable hook of the component already being created still follows, and so do its disable
    // and destroyed hooks; "second" appears nowhere.
    EXPECT_EQ(Take(), (Strings{"first.create", "first.enable", "first.disable", "first.destroyed"}));
}

TEST_F(Lifecycle, ActivatingASubtreeCreatesItsComponentsInCreationOrder) {
    engine::GameObject* root = world.CreateObject("root");
    root->SetActive(false);
    Spawn("plain", true, &root->transform());
    // Added in the order plain, late, early, so that the expected order can't come from the order
    // of adding.
    Spawn<coretest::LateRecorder>("late", true, &root->transform());
    Spawn<coretest::EarlyRecorder>("early", true, &root->transform());
    EXPECT_EQ(Take(), Strings{});
    root->SetActive(true);
    // Each component is created and enabled before the next one is created; the two hooks aren't
    // separate passes over the subtree.
    EXPECT_EQ(Take(), (Strings{"early.create", "early.enable", "plain.create", "plain.enable", "late.create",
                               "late.enable"}));
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesItsObject) {
    Recorder* a = Spawn("a");
    engine::GameObject& go = a->gameObject();
    Take();
    world.Destroy(a);
    // The lookup still finds a component that is marked for destruction.
    EXPECT_EQ(go.GetComponent<Recorder>(), a) << "still there until the end of the frame";
    Frame();
    EXPECT_EQ(Take(), (Strings{"a.disable", "a.destroyed"}));
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    EXPECT_FALSE(go.IsPendingDestroy());
}

TEST_F(Lifecycle, DestroyingTheWorldEndsEveryCreatedComponent) {
    {
        // The inner block ends this world before the calls are taken. The object is built by hand
        // because Spawn works on the fixture's world.
        engine::World local;
        engine::GameObject* go = local.CreateObject("x");
        go->SetActive(false);
        auto* r = go->AddComponent<Recorder>();
        r->tag = "x";
        go->SetActive(true);
        local.RunFrame(1.0f / 60.0f);
    }
    EXPECT_EQ(Take(),
              (Strings{"x.create", "x.enable", "x.first", "x.update", "x.late", "x.disable", "x.destroyed"}));
}

TEST_F(Lifecycle, ObjectsLoadedFromAFileAreCreatedEarliestOrderFirstThenInFileOrder) {
    // "manager" sits deepest in the file but declares the earliest order. Among equal orders a
    // parent's children come before its next sibling, hence a, c, off. D is inactive and isn't
    // created; the disabled component of E is created but not enabled.
    const char* scene = R"({"objects": [
        {"name": "A", "components": [{"type": "CoreRecorder", "tag": "a"}]},
        {"name": "B", "components": [{"type": "CoreLateRecorder", "tag": "late"}],
         "children": [{"name": "C", "components": [{"type": "CoreRecorder", "tag": "c"},
                                                     {"type": "CoreEarlyRecorder", "tag": "manager"}]}]},
        {"name": "D", "active": false, "components": [{"type": "CoreRecorder", "tag": "inactive"}]},
        {"name": "E", "components": [{"type": "CoreRecorder", "tag": "off", "enabled": false}]}
    ]})";
    // Loading returns an error text, empty on success; the assert stops here rather than compare
    // hooks of a scene that failed to load.
    ASSERT_EQ(world.LoadSceneTextNow(scene, "order.scene.json"), "");
    EXPECT_EQ(Take(), (Strings{"manager.create", "manager.enable", "a.create", "a.enable", "c.create",
                               "c.enable", "off.create", "late.create", "late.enable"}));
}

TEST_F(Lifecycle, EveryComponentSeesTheWholeFileFilledInWhenItsCreationHookRuns) {
    // The probe is created first but refers to the last object of the file.
    const char* scene = R"({"objects": [
        {"name": "A", "components": [{"type": "CoreProbe", "other": "#b"}]},
        {"name": "B", "components": [{"type": "CoreQuiet", "id": "b", "value": 7}]}
    ]})";
    ASSERT_EQ(world.LoadSceneTextNow(scene, "filled.scene.json"), "");
    // Had the creation hook run while the file was still being read, the reference would be unset
    // ("probe.sees.nothing") or the value still 0.
    EXPECT_EQ(Take(), Strings{"probe.sees.7"});
}

}  // namespace
