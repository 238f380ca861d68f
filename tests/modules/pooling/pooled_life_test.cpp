#include <gtest/gtest.h>

#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "modules/pooling/pool_fixture.h"

using namespace Quorvix::Modules;

namespace {

// Something outside the copy that the copy subscribes to.
engine::Event<> outsideEvent;

// A pooled component that, once handed out, starts a tween, a timer and a routine of its own and
// subscribes to an outside event; each of them counts into `fired` when it goes off.
class LifeProbe : public engine::Component {
    ENGINE_OBJECT(LifeProbe, engine::Component)
    int fired = 0;
    int handOuts = 0;

    void StartEverything() {
        auto& tweens = *world().Get<engine::TweenSystem>();
        tweens.Value(0.f, 1.f, 0.5f, [](float) {}).BindTo(this).OnComplete([this] { ++fired; });
        tweens.DelayedCall(0.5f, [this] { ++fired; }).BindTo(this);
        tweens.MoveLocal(transform(), {0, 3, 0}, 0.5f).OnComplete([this] { ++fired; });
        StartRoutine(Later());
        outsideEvent.Add(this, [this] { ++fired; });
    }

protected:
    void OnCreate() override {
        // Wiring made on creation stays for every life.
        GetComponent<Poolable>()->onInstantiated.Add(this, [this](Poolable&) { ++handOuts; });
    }

private:
    engine::Routine Later() {
        co_await engine::WaitSeconds{0.5};
        ++fired;
    }
};

}  // namespace

ENGINE_DEFINE_TYPE(LifeProbe, "TestLifeProbe") {}

namespace {

TEST(PooledLifeTest, NothingFromAPreviousLifeFiresAfterTheCopyIsHandedOutAgain) {
    modules_testing::PoolFixture scene;
    auto prefab = modules_testing::PooledTemplate("Probe", {{{"type", "TestLifeProbe"}}});
    Poolable* copy = scene.poolMgr->Instantiate(prefab);
    auto* probe = copy->GetComponent<LifeProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->handOuts, 1);

    probe->StartEverything();
    scene.Frames(6);  // 0.1 s: nothing is due yet
    copy->Release(true);
    outsideEvent.Raise();  // while waiting in the pool
    ASSERT_EQ(scene.poolMgr->Instantiate(prefab), copy);
    EXPECT_EQ(probe->handOuts, 2);
    scene.Frames(60);
    outsideEvent.Raise();
    EXPECT_EQ(probe->fired, 0);
    EXPECT_NEAR(copy->transform().localPosition().y, 0, 1e-5);

    // The new life runs its own tween, timer, routine and subscription in full.
    probe->StartEverything();
    scene.Frames(60);
    outsideEvent.Raise();
    EXPECT_EQ(probe->fired, 5);
    outsideEvent.Clear();
}

TEST(PooledLifeTest, AnObjectThatIsNeverPooledKeepsItsListeners) {
    modules_testing::PoolFixture scene;
    auto* go = scene.world.CreateObject("Plain");
    int heard = 0;
    outsideEvent.Add(go, [&] { ++heard; });
    outsideEvent.Raise();
    outsideEvent.Raise();
    EXPECT_EQ(heard, 2);
    outsideEvent.Clear();
}

}  // namespace
