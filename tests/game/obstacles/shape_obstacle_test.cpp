/*
 * Checks the walls of knockable blocks: their score labels, the push a hit gives to their pieces,
 * and the particle effect played when the runner passes. One test lets the runner's pole hit a
 * wall on the track, and the others keep the wall out of reach and call the hit or raise the event
 * themselves. The effect can be started in two ways, by the launcher's own hit and by the obstacle
 * listening to the launcher's event, and the tests tell these apart. The obstacle joins that event
 * during the first frame, so tests that depend on its listener run one first.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/rigid_body.h"
#include "engine/spline/spline_follower.h"
#include "engine/spline/spline_path.h"
#include "engine/text/text_mesh.h"
#include "game/character/runner_character.h"
#include "game/flow/runner_scene_fixture.h"
#include "game/obstacles/shape_bloc_obstacle.h"
#include "game/obstacles/shape_obstacle.h"
#include "game/particles/particles_launcher.h"

using runner_testing::RunnerScene;

namespace {

// Places the whole wall from the shared template: two blocks, a launcher and the obstacle on the
// root. Throws on failure, since a reference must be returned.
engine::GameObject& PlaceWall(RunnerScene& s, engine::Vec3 position) {
    auto tmpl = s.world.assets().LoadTemplate("templates/shape_obstacle.template.json");
    engine::GameObject* wall = s.world.Instantiate(*tmpl);
    if (!wall) throw std::runtime_error("no wall");
    wall->transform().SetPosition(position);
    return *wall;
}

// The name is looked up from the wall's root and must exist there, because the result is used
// without a check.
ShapeBlocObstacle& Bloc(engine::GameObject& wall, const char* name) {
    return *wall.transform().Find(name)->gameObject().GetComponent<ShapeBlocObstacle>();
}

}  // namespace

TEST(ShapeBlocObstacle, LabelsShowTheSideScoreInTheSideColour) {
    RunnerScene s;
    engine::GameObject& wall = PlaceWall(s, {0, 0, 30});
    s.Frames(1);
    auto& leftLabel = *Bloc(wall, "LeftBloc").texts[0];
    auto& rightLabel = *Bloc(wall, "RightBloc").texts[0];
    EXPECT_EQ(leftLabel.GetText(), "12");
    EXPECT_EQ(leftLabel.color, engine::Color(80, 0, 255, 1));
    EXPECT_EQ(rightLabel.GetText(), "7");
    EXPECT_EQ(rightLabel.color, engine::Color(1, 235 / 255.f, 4 / 255.f, 1));
}

TEST(ShapeBlocObstacle, ThePoleKnocksABlockLooseItFliesForwardAndTheRunnerSlowsDown) {
    RunnerScene s;
    engine::GameObject& wall = PlaceWall(s, {0, 0, 5});
    auto& left = Bloc(wall, "LeftBloc");
    auto& right = Bloc(wall, "RightBloc");
    auto& sparks =
        *wall.transform().Find("Launcher/Sparks")->gameObject().GetComponent<engine::ParticleSystem>();
    // Holds one piece of the left block, so its flight can be followed after the block has been
    // hit.
    engine::Ref<engine::RigidBody> piece(left.rigidbodies[0].get());
    const engine::Vec3 start = piece->position();
    s.Tap();

    // Stops on the first frame with a hit, so the speed checks below read the push before landing
    // can use it up.
    ASSERT_GT(s.RunUntil([&] { return left.HasBeenHit(); }, 120), 0) << "the pole never hit the left block";
    EXPECT_FALSE(piece->isKinematic());
    EXPECT_GT(piece->velocity().z, 0.0f) << "pushed along world +z";
    EXPECT_LT(s.follower->followSpeed, 3.0f) << "the runner slows down on the hit";
    EXPECT_FALSE(right.HasBeenHit()) << "the right block is out of the pole's reach";
    EXPECT_TRUE(right.rigidbodies[0]->isKinematic());
    EXPECT_GE(s.TraceOf("obstacle_hit").size(), 1u);
    EXPECT_TRUE(sparks.IsPlaying()) << "the launcher was passed before any hit";

    // Three seconds at 60 frames per second leave the piece time to land. A height above 0 and
    // below 1 then means it lies on the ground.
    s.Frames(180);
    const engine::Vec3 rest = piece->position();
    EXPECT_GT(rest.z, start.z) << "the piece flew forward";
    EXPECT_GT(rest.y, 0.0f) << "and landed on the ground, not through it";
    EXPECT_LT(rest.y, 1.0f);
}

TEST(ShapeBlocObstacle, ASecondHitPushesThePiecesAgain) {
    RunnerScene s;
    // High above the track and far along it, so the two direct calls are the only hits.
    engine::GameObject& wall = PlaceWall(s, {0, 10, 60});
    s.Frames(1);
    auto& right = Bloc(wall, "RightBloc");
    auto& body = *right.rigidbodies[0];
    right.OnHit();
    const float once = body.velocity().z;
    // No frame runs between the two hits, so neither gravity nor contact changes the speed and the
    // second push must exactly double it.
    right.OnHit();
    EXPECT_NEAR(body.velocity().z, 2 * once, 1e-4f);
    EXPECT_TRUE(right.HasBeenHit());
}

TEST(ParticlesLauncher, PlaysWhenTheRunnerPassesAndRaisesItsEventFirst) {
    RunnerScene s;
    engine::GameObject& wall = PlaceWall(s, {0, 30, 60});  // far above the track: never touched
    auto& launcher = *wall.transform().Find("Launcher")->gameObject().GetComponent<ParticlesLauncher>();
    auto& sparks = *launcher.ParticleSystemToLaunch();
    // Starts as true, so the later check for false passes only if the listener really ran and
    // found the effect still silent.
    bool playingWhenRaised = true;
    int raised = 0;
    launcher.OnObstaclePassed.Add([&](ParticlesLauncher& l) {
        ++raised;
        playingWhenRaised = l.ParticleSystemToLaunch()->IsPlaying();
    });
    s.Frames(30);
    EXPECT_FALSE(sparks.IsPlaying());
    // One call both raises the event and starts the effect. The listener sees the effect not yet
    // playing, which fixes the order: event first, then play.
    launcher.Hit();
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(playingWhenRaised);
    EXPECT_TRUE(sparks.IsPlaying());
}

// The obstacle's own listener on its launchers' event plays their effect only while none of its
// blocks is hit; raising the event alone (not Hit, which plays the effect itself) shows it.
TEST(ShapeObstacle, ItsLaunchersEffectStopsPlayingOnPassOnceABlockIsHit) {
    RunnerScene s;
    engine::GameObject& wall = PlaceWall(s, {0, 30, 60});  // far above the track: never touched
    s.Frames(1);
    auto& launcher = *wall.transform().Find("Launcher")->gameObject().GetComponent<ParticlesLauncher>();
    auto& sparks = *launcher.ParticleSystemToLaunch();
    auto& obstacle = *wall.GetComponent<ShapeObstacle>();

    // Raising the event skips the launcher's own play, so an effect that starts here can only come
    // from the obstacle's listener.
    launcher.OnObstaclePassed.Raise(launcher);
    EXPECT_TRUE(sparks.IsPlaying()) << "no block hit: the obstacle plays the effect";
    // Stopped again, so that the last check does not see the effect left over from the first pass.
    sparks.Stop();

    // The right block alone is hit, which shows that one hit block is enough to keep the effect
    // off.
    Bloc(wall, "RightBloc").OnHit();
    EXPECT_TRUE(obstacle.AnyBlocHit());
    launcher.OnObstaclePassed.Raise(launcher);
    EXPECT_FALSE(sparks.IsPlaying()) << "a block is hit: the obstacle keeps the effect off";
}

TEST(ShapeObstacle, ADestroyedObstacleNoLongerListensToItsLaunchers) {
    RunnerScene s;
    engine::GameObject& wall = PlaceWall(s, {0, 30, 60});
    s.Frames(1);
    auto& launcher = *wall.transform().Find("Launcher")->gameObject().GetComponent<ParticlesLauncher>();
    auto& sparks = *launcher.ParticleSystemToLaunch();
    // Makes sure there is a listener to remove; without it, the count of 0 after the destruction
    // would prove nothing.
    ASSERT_EQ(launcher.OnObstaclePassed.Count(), 1u) << "the obstacle listens to its launcher";
    // Destroys just the component and leaves the wall and its launcher alive, so the event can
    // still be raised afterwards. The frame that follows lets the destruction take effect.
    s.world.Destroy(wall.GetComponent<ShapeObstacle>());
    s.Frames(1);
    ASSERT_EQ(wall.GetComponent<ShapeObstacle>(), nullptr);
    EXPECT_EQ(launcher.OnObstaclePassed.Count(), 0u) << "its listener was left on the launcher";

    launcher.OnObstaclePassed.Raise(launcher);
    EXPECT_FALSE(sparks.IsPlaying()) << "the destroyed obstacle's listener was still called";
    launcher.Hit();
    EXPECT_TRUE(sparks.IsPlaying()) << "the launcher itself still works";
}
