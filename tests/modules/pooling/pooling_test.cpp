/*
 * Pins down how pooled copies are handed out, returned and reused. Instantiate takes the copy of
 * that template that has waited longest, or makes a new one, then places and activates it; Release
 * deactivates it and parks it under the manager's object, the anchor. IsReleased tells the two
 * states apart and guards against double returns. The plain Pool and the spawner are covered as
 * well, and the last tests feed in bad data or remove the manager and expect a report or a
 * destroyed object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "framework/debug/debug.h"
#include "modules/pooling/pool.h"
#include "modules/pooling/pool_fixture.h"
#include "modules/pooling/poolable_spawner.h"

using namespace Quorvix::Modules;
using Quorvix::Debug;

namespace {

// Points at a vector local to the running test and must be null again before that vector dies.
// While it is null, calls are ignored.
std::vector<std::string>* probeLog = nullptr;

// Writes the scene-wired calls it receives into probeLog, with whether its object was active.
class PoolProbe : public engine::Component {
    ENGINE_OBJECT(PoolProbe, engine::Component)
    void Heard() {
        if (probeLog)
            probeLog->push_back(std::string("wired:") + (gameObject().activeSelf() ? "active" : "inactive"));
    }
};

}  // namespace

ENGINE_DEFINE_TYPE(PoolProbe, "TestPoolProbe") {
    // AddListener finds its target by this string, so the event test depends on the method being
    // registered under the same name.
    type.Method("Heard", &PoolProbe::Heard);
}

namespace {

using engine::Quat;
using engine::Vec3;

class PoolingTest : public testing::Test, public modules_testing::PoolFixture {
protected:
    engine::TemplateRef crate = modules_testing::PooledTemplate("Crate");
    InternalPrefabPool& pool() { return *poolMgr->Pool(); }
};

TEST_F(PoolingTest, FirstRequestMakesAnActiveCopyUnderTheAnchor) {
    const Quat turned = engine::EulerDegrees({0, 90, 0});
    Poolable* copy = poolMgr->Instantiate(crate, {1, 2, 3}, turned);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), &poolMgr->transform());
    EXPECT_EQ(pool().Anchor(), &poolMgr->gameObject());
    EXPECT_NEAR(glm::distance(copy->transform().position(), Vec3(1, 2, 3)), 0, 1e-5);
    // The dot product of two unit quaternions is 1 when they are equal.
    EXPECT_NEAR(glm::dot(copy->transform().rotation(), turned), 1, 1e-5);
    EXPECT_TRUE(copy->gameObject().activeSelf());
    EXPECT_FALSE(copy->IsReleased());
    EXPECT_EQ(copy->BasePrefab(), crate);
    // The list exists as soon as the template has been used, even when nothing waits in it. A
    // return depends on that list, as the test with Clear shows.
    ASSERT_NE(pool().WaitingCopies(crate), nullptr);
    EXPECT_TRUE(pool().WaitingCopies(crate)->empty());
}

TEST_F(PoolingTest, AnEmptyStoreGrowsByOneCopyPerRequest) {
    Poolable* a = poolMgr->Instantiate(crate);
    Poolable* b = poolMgr->Instantiate(crate);
    Poolable* c = poolMgr->Instantiate(crate);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_NE(a, c);
    // The manager's object has no other children, so this counts the copies ever made, handed out
    // or waiting.
    EXPECT_EQ(poolMgr->transform().childCount(), 3u);
}

// First in, first out, unlike the plain Pool tested below, which hands back the latest return
// first.
TEST_F(PoolingTest, CopiesAreReusedInTheOrderTheyWereReturned) {
    Poolable* a = poolMgr->Instantiate(crate);
    Poolable* b = poolMgr->Instantiate(crate);
    Poolable* c = poolMgr->Instantiate(crate);
    for (Poolable* p : {a, b, c}) poolMgr->Release(p);
    for (Poolable* p : {a, b, c}) EXPECT_TRUE(p->IsReleased() && !p->gameObject().activeSelf());
    EXPECT_EQ(poolMgr->Instantiate(crate), a);
    EXPECT_EQ(poolMgr->Instantiate(crate), b);
    EXPECT_EQ(poolMgr->Instantiate(crate), c);
    EXPECT_EQ(poolMgr->transform().childCount(), 3u);
}

// Counts how many were ever constructed (moves do not count).
struct Counted {
    static inline int constructed = 0;
    // The initializer runs only when an object is default constructed; a copied or moved one takes
    // over the id of its source, so an id identifies the original.
    int id = ++constructed;
};

TEST(PoolTest, ReusesTheMostRecentlyReturnedFirstAndConstructsWhenEmpty) {
    // The counter is static and outlives a test, so it is reset before the ids are relied on.
    Counted::constructed = 0;
    Pool<Counted> pool(3);
    EXPECT_EQ(pool.ReleasedCount(), 3u);
    std::vector<int> ids;
    for (int i = 0; i < 3; ++i) ids.push_back(pool.GetObject().id);
    EXPECT_EQ(Counted::constructed, 3);
    // The pool built ids 1 to 3 up front and has given them all away. The two objects below become
    // 5 and 6 and come back as 6, then 5.
    EXPECT_EQ(pool.GetObject().id, 4);  // empty: a new one
    Counted a, b;
    pool.ReleaseObject(a);
    pool.ReleaseObject(b);
    EXPECT_EQ(pool.GetObject().id, b.id);
    EXPECT_EQ(pool.GetObject().id, a.id);
}

TEST_F(PoolingTest, ASecondReturnIsIgnored) {
    Poolable* a = poolMgr->Instantiate(crate);
    int released = 0;
    a->onReleased.Add([&](Poolable&) { ++released; });
    poolMgr->Release(a);
    poolMgr->Release(a);
    a->Release(true);
    EXPECT_EQ(released, 1);
    // A copy listed twice would later be handed to two owners at once, so both the manager's and
    // the copy's own release have to respect the first return.
    EXPECT_EQ(pool().WaitingCopies(crate)->size(), 1u);
}

TEST_F(PoolingTest, AHandOutAgainKeepsTheAnchorOverwritesThePlacementAndRaisesTheEventsOnceActive) {
    Poolable* a = poolMgr->Instantiate(crate, {5, 0, 0});
    std::vector<std::string> log;
    probeLog = &log;
    auto* probe = world.CreateObject("Probe")->AddComponent<PoolProbe>();
    a->onInstantiated.Add([&](Poolable& p) {
        log.push_back(std::string("code:") +
                      (p.gameObject().activeSelf() && !p.IsReleased() ? "active" : "inactive"));
    });
    // Both listeners are added after the first hand-out, so the log holds the second one only.
    // They must survive the release, and the code listener is called before the wired one.
    a->onInstantiatedEvent.AddListener(probe, "Heard");
    poolMgr->Release(a);
    Poolable* again = poolMgr->Instantiate(crate, {0, 0, 7}, engine::EulerDegrees({0, 0, 30}));
    // Cleared before the assertion, which may leave the test early and would otherwise let the
    // pointer outlive log.
    probeLog = nullptr;
    ASSERT_EQ(again, a);
    EXPECT_EQ(a->transform().parent(), &poolMgr->transform());
    EXPECT_NEAR(glm::distance(a->transform().position(), Vec3(0, 0, 7)), 0, 1e-5);
    EXPECT_EQ(log, (std::vector<std::string>{"code:active", "wired:active"}));
}

TEST_F(PoolingTest, ReturningKeepsTheWorldOrTheLocalPlacement) {
    auto* holder = world.CreateObject("Holder");
    holder->transform().SetPosition({10, 0, 0});
    poolMgr->transform().SetPosition({0, 100, 0});
    struct Case {
        bool worldPositionStays;
        Vec3 expectedWorld;
    };
    // The copy sits at local 1 under a holder at x = 10, so at world x = 11. Keeping the world
    // placement leaves it there; keeping the local one puts (1, 0, 0) under the manager at y =
    // 100, giving (1, 100, 0).
    for (const Case& c : {Case{true, {11, 0, 0}}, Case{false, {1, 100, 0}}}) {
        Poolable* copy = poolMgr->Instantiate(crate);
        copy->transform().SetParent(&holder->transform(), false);
        copy->transform().SetLocalPosition({1, 0, 0});
        pool().Release(copy, c.worldPositionStays);
        EXPECT_EQ(copy->transform().parent(), &poolMgr->transform());
        EXPECT_NEAR(glm::distance(copy->transform().position(), c.expectedWorld), 0, 1e-4)
            << "worldPositionStays " << c.worldPositionStays;
    }
}

TEST_F(PoolingTest, AnObjectNoPoolMadeIsDestroyedOnReturn) {
    auto* placed = world.CreateObject("Placed");
    auto* poolable = placed->AddComponent<Poolable>();
    engine::Ref<engine::GameObject> handle(placed);
    // It counts as released from the start, yet the release below must still destroy it. A guard
    // that looked at this flag alone would leave the object in the scene.
    EXPECT_TRUE(poolable->IsReleased());
    EXPECT_FALSE(poolable->HasSourcePool());
    poolable->Release(true);
    Frames(1);
    EXPECT_FALSE(handle);
}

TEST_F(PoolingTest, AnInactiveTemplateIsCreatedAtTheFirstHandOutBeforeItsEventIsRaised) {
    // Components of an inactive object are not created until it is first activated, so the
    // hand-out has to activate the copy against the template's own setting.
    auto hidden = modules_testing::PooledTemplate("Hidden", engine::Json::array(), 0, false);
    Poolable* copy = poolMgr->Instantiate(hidden);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsCreated());
    EXPECT_TRUE(copy->gameObject().activeInHierarchy());
}

TEST_F(PoolingTest, SpawnerHandsOutAtItsPlaceAndAsItsChild) {
    auto* go = world.CreateObject("Spawner");
    go->SetActive(false);
    go->transform().SetPosition({3, 1, 0});
    auto* spawner = go->AddComponent<PoolableSpawner>();
    spawner->poolableToSpawn = crate;
    spawner->setAsChild = true;
    go->SetActive(true);
    Poolable* copy = spawner->Spawn();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), &go->transform());
    EXPECT_NEAR(glm::distance(copy->transform().position(), Vec3(3, 1, 0)), 0, 1e-5);
    copy->Release(true);
    // The return goes to the pool's anchor, not to the spawner the copy was attached to.
    EXPECT_EQ(copy->transform().parent(), &poolMgr->transform());
}

// --- Bad data and missing pieces ----------------------------------------------------------------

TEST_F(PoolingTest, AnEmptyTemplateIsReportedAndMakesNothing) {
    // Expected is passed because the call reports at Assert severity; captures for warnings and
    // errors use the default.
    Debug::ScopedCapture capture(Debug::Assertions::Expected);
    EXPECT_EQ(poolMgr->Instantiate(engine::TemplateRef()), nullptr);
    EXPECT_EQ(capture.Messages(Debug::Severity::Assert),
              std::vector<std::string>{"Cannot instantiate an empty prefab."});
    EXPECT_EQ(poolMgr->transform().childCount(), 0u);
}

TEST_F(PoolingTest, AReturnThroughAStoreWithoutItsListIsReportedAndTheCopyIsNeverReused) {
    Poolable* a = poolMgr->Instantiate(crate);
    // Drops the waiting lists while the copy is still out. Its return is reported once, and it is
    // still switched off and parked, but no later request can find it.
    pool().Clear();
    Debug::ScopedCapture capture(Debug::Assertions::Expected);
    poolMgr->Release(a);
    EXPECT_EQ(capture.Messages(Debug::Severity::Assert).size(), 1u);
    EXPECT_TRUE(a->IsReleased());
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_EQ(a->transform().parent(), &poolMgr->transform());
    EXPECT_NE(poolMgr->Instantiate(crate), a);
}

TEST_F(PoolingTest, ACopyDestroyedWhileWaitingIsSkipped) {
    Poolable* a = poolMgr->Instantiate(crate);
    poolMgr->Release(a);
    world.Destroy(&a->gameObject());
    Frames(1);
    // The store still holds an entry for the destroyed copy and has to pass over it. Since a now
    // dangles, the new copy is judged by its own state.
    Poolable* b = poolMgr->Instantiate(crate);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->IsReleased());
}

TEST_F(PoolingTest, ACopyOutlivingItsPoolManagerIsDestroyedWhenReturned) {
    Poolable* copy = poolMgr->Instantiate(crate);
    // Without this the copy would be destroyed together with the manager, as its child.
    copy->transform().SetParent(nullptr, true);  // handed to something outside the pool
    world.Destroy(&poolMgr->gameObject());
    Frames(1);
    EXPECT_FALSE(copy->HasSourcePool());
    engine::Ref<engine::GameObject> handle(&copy->gameObject());
    copy->Release(true);
    Frames(1);
    EXPECT_FALSE(handle);
}

TEST(PoolableSpawnerTest, WithoutAPoolManagerItReportsAndSpawnsNothing) {
    // A bare scene, because PoolFixture would add the manager whose absence is tested.
    modules_testing::SceneFixture scene;
    scene.StartGameflow();
    auto* spawner = scene.world.CreateObject("Spawner")->AddComponent<PoolableSpawner>();
    spawner->poolableToSpawn = modules_testing::PooledTemplate("Crate");
    Debug::ScopedCapture capture;
    EXPECT_EQ(spawner->Spawn(), nullptr);
    spawner->SpawnNoReturn();
    // One error for each of the two calls; SpawnNoReturn reports just as Spawn does.
    EXPECT_EQ(capture.Messages(Debug::Severity::Error).size(), 2u);
}

}  // namespace
