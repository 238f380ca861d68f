// What a world owns for class-wide lookups: its single instances, and which world is current.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/single_instance.h"
#include "engine/core/world.h"
#include "hook_recorder.h"

namespace {

// Checks how things are looked up through a world: its lazily made single instances, the current
// world, the component registered as a SingleInstance, and subsystems by type. Counted tallies its
// live objects, so a test can tell when a world has made or destroyed its instance. Several tests
// open a second world in an inner block, which makes it the newest and, when the block ends, hands
// that place back.
struct Counted {
    Counted() { ++alive; }
    ~Counted() { --alive; }
    int value = 0;
    static inline int alive = 0;
};

TEST(WorldSingle, IsMadeOnceOnFirstUseAndEndsWithItsWorld) {
    {
        engine::World world;
        // FindSingle only looks and makes nothing; the call to Single below creates the instance.
        EXPECT_EQ(world.FindSingle<Counted>(), nullptr);
        world.Single<Counted>().value = 7;
        EXPECT_EQ(world.Single<Counted>().value, 7);
        EXPECT_EQ(Counted::alive, 1);
        engine::World other;
        EXPECT_EQ(other.FindSingle<Counted>(), nullptr) << "each world has its own";
    }
    EXPECT_EQ(Counted::alive, 0);
}

TEST(WorldCurrent, IsTheWorldRunningAFrameElseTheNewestAlive) {
    // Holds only if no other world is alive, so a world leaked by another test in the process
    // would break it.
    EXPECT_EQ(engine::World::Current(), nullptr);
    auto older = std::make_unique<engine::World>();
    EXPECT_EQ(engine::World::Current(), older.get());
    std::vector<engine::World*> seen;
    auto* recorder = older->CreateObject("r")->AddComponent<coretest::Recorder>();
    recorder->react = [&](coretest::Recorder&, const std::string& hook) {
        if (hook == "update") seen.push_back(engine::World::Current());
    };
    {
        engine::World newer;
        EXPECT_EQ(engine::World::Current(), &newer);
        older->RunFrame(1 / 60.f);
        // Guards seen[0] below and confirms that the update hook ran once.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], older.get()) << "the older world's frame resolved through the older world";
        EXPECT_EQ(engine::World::Current(), &newer) << "back to the newest once the frame is over";
    }
    EXPECT_EQ(engine::World::Current(), older.get());
    older.reset();
    EXPECT_EQ(engine::World::Current(), nullptr);
    // Ending the world runs further hooks through `react`, but those aren't "update" and add
    // nothing.
    EXPECT_EQ(seen.size(), 1u);
}

TEST(SingleInstance, ResolvesThroughTheCurrentWorldAndReadsEmptyOnceDestroyed) {
    engine::World world;
    auto* go = world.CreateObject("single");
    auto* recorder = go->AddComponent<coretest::Recorder>();
    // Adding the component doesn't register it; Set has to be called with the world it belongs to.
    EXPECT_EQ(engine::SingleInstance<coretest::Recorder>::Get(), nullptr);
    engine::SingleInstance<coretest::Recorder>::Set(world, recorder);
    EXPECT_EQ(engine::SingleInstance<coretest::Recorder>::Get(), recorder);
    {
        engine::World other;
        // `other` is now the newest world and has nothing registered. In names the world and so
        // doesn't depend on which one is current.
        EXPECT_EQ(engine::SingleInstance<coretest::Recorder>::Get(), nullptr);
        EXPECT_EQ(engine::SingleInstance<coretest::Recorder>::In(world), recorder);
    }
    world.Destroy(go);
    world.RunFrame(1 / 60.f);
    // Nobody cleared the registration: the entry reads as null once the frame has destroyed the
    // component.
    EXPECT_EQ(engine::SingleInstance<coretest::Recorder>::Get(), nullptr);
}

}  // namespace

namespace {

struct Gauge : engine::Subsystem {
    explicit Gauge(int v) : value(v) {}
    int value;
};
struct Dial : engine::Subsystem {};
struct Absent : engine::Subsystem {};

// A subsystem is found by its exact type; the last one added of a type is the one found.
TEST(WorldSubsystems, AreFoundByTheirTypeAndTheLastAddedOfATypeWins) {
    engine::World world;
    EXPECT_EQ(world.Get<Gauge>(), nullptr);
    Gauge& first = world.AddSubsystem<Gauge>(1);
    Dial& dial = world.AddSubsystem<Dial>();
    EXPECT_EQ(world.Get<Gauge>(), &first);
    EXPECT_EQ(world.Get<Dial>(), &dial);
    EXPECT_EQ(world.Get<Absent>(), nullptr);
    EXPECT_EQ(world.Get<engine::Subsystem>(), nullptr) << "no lookup by base class";
    // A second Gauge is accepted rather than refused, and it doesn't disturb the lookup of Dial.
    Gauge& second = world.AddSubsystem<Gauge>(2);
    EXPECT_EQ(world.Get<Gauge>(), &second);
    EXPECT_EQ(world.Get<Dial>(), &dial);
}

}  // namespace
