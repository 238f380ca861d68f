// Frame time, physics steps per frame, the catch-up cap and the shared generator.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "hook_recorder.h"

namespace {

TEST(Time, ScaledAndUnscaledTimeAdvanceSeparately) {
    engine::World world;
    world.RunFrame(0.1f);
    world.time().timeScale = 0.5f;
    world.RunFrame(0.1f);
    world.time().timeScale = 0;
    world.RunFrame(0.1f);
    const engine::Time& t = world.time();
    EXPECT_EQ(t.frameCount, 3);
    EXPECT_FLOAT_EQ(t.deltaTime, 0);
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime, 0.1f);
    // Scaled time adds 0.1 * 1, 0.1 * 0.5 and 0.1 * 0, which gives 0.15; unscaled time takes the
    // full 0.1 three times.
    EXPECT_NEAR(t.time, 0.15, 1e-6);
    EXPECT_NEAR(t.unscaledTime, 0.3, 1e-6);
    world.RunFrame(-1);  // a clock that went back counts as no time
    EXPECT_NEAR(t.unscaledTime, 0.3, 1e-6);
}

TEST(Time, PhysicsStepsAreDuePerFrameAndCappedAfterAStall) {
    struct Case {
        float frame;
        float timeScale;
        int maxSteps;
        std::vector<int> stepsPerFrame;  // over four frames
    };
    // The rows fit a default step of 1/60 s. A frame of 1/120 s brings half a step, which is
    // carried over, so a step falls due in every second frame; scale 0.5 at 1/60 s gives the same
    // pattern.
    const Case cases[] = {
        {1.0f / 60, 1, 8, {1, 1, 1, 1}},    {1.0f / 30, 1, 8, {2, 2, 2, 2}}, {1.0f / 120, 1, 8, {0, 1, 0, 1}},
        {1.0f / 60, 0, 8, {0, 0, 0, 0}},                                 // paused game time pauses physics
        {1.0f / 60, 0.5f, 8, {0, 1, 0, 1}}, {1.0f, 1, 3, {3, 3, 3, 3}},  // a stall: the rest is dropped, not
                                                                         // owed
    };
    for (const Case& c : cases) {
        engine::World world;
        world.time().timeScale = c.timeScale;
        world.SetMaxPhysicsStepsPerFrame(c.maxSteps);
        engine::GameObject* go = world.CreateObject("x");
        go->AddComponent<coretest::Recorder>()->tag = "p";
        // A frame of zero length gets the object past its first frame without adding any time, so
        // the four counted frames start with nothing carried over.
        world.RunFrame(0);  // its first frame
        std::vector<int> steps;
        for (int i = 0; i < 4; ++i) {
            // The call list is shared by the whole program, not held by the world, so it is
            // emptied before each frame to make the count below belong to that frame alone.
            coretest::ClearCalls();
            world.RunFrame(c.frame);
            auto& calls = coretest::Calls();
            steps.push_back(static_cast<int>(std::count(calls.begin(), calls.end(), "p.fixed")));
        }
        EXPECT_EQ(steps, c.stepsPerFrame) << "frame " << c.frame << " scale " << c.timeScale;
    }
}

TEST(Time, InsideAPhysicsStepDeltaTimeIsTheStep) {
    engine::World world;
    world.time().fixedDeltaTime = 0.02f;
    auto* r = world.CreateObject("x")->AddComponent<coretest::Recorder>();
    // Starts at a value no step can have, so the check also fails if the hook never runs.
    float seen = -1;
    r->react = [&](coretest::Recorder& self, const std::string& hook) {
        if (hook == "fixed") seen = self.time().deltaTime;
    };
    world.RunFrame(0);
    // 0.05 s has room for two steps of 0.02 s. Both report the step as deltaTime, and after the
    // frame the same field reads the frame's own length again.
    world.RunFrame(0.05f);
    EXPECT_FLOAT_EQ(seen, 0.02f);
    EXPECT_FLOAT_EQ(world.time().deltaTime, 0.05f);
}

TEST(Random, TheSameSeedGivesTheSameSequenceWithinRange) {
    engine::Random a(7), b(7), c(8);
    std::vector<float> sa, sb, sc;
    for (int i = 0; i < 100; ++i) {
        sa.push_back(a.Range(-1.0f, 1.0f));
        sb.push_back(b.Range(-1.0f, 1.0f));
        sc.push_back(c.Range(-1.0f, 1.0f));
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    for (float v : sa) {
        EXPECT_GE(v, -1.0f);
        EXPECT_LE(v, 1.0f);
    }
    // Seeding again restarts the sequence: after 100 draws the generator gives its first value
    // once more.
    a.Seed(7);
    EXPECT_EQ(a.Range(-1.0f, 1.0f), sa[0]);
    for (int i = 0; i < 100; ++i) {
        float v = a.Range(2.0f, -2.0f);  // bounds in either order
        EXPECT_TRUE(v >= -2.0f && v <= 2.0f) << v;
    }
}

TEST(Random, WholeNumbersExcludeTheUpperBound) {
    engine::Random r(1);
    std::vector<int> seen(3, 0);
    // The checked at() turns a draw of 3 or a negative one into an exception instead of a write
    // outside the vector. With 300 draws over three values each should come up about 100 times, so
    // the bound of 50 leaves wide room for chance.
    for (int i = 0; i < 300; ++i) ++seen.at(static_cast<size_t>(r.Range(0, 3)));
    for (int n : seen) EXPECT_GT(n, 50);
    // An empty or reversed range gives back the first bound.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
}

}  // namespace
