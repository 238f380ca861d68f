// Multicast events: order, removal, raising inside a raise, listeners of destroyed owners.
#include <gtest/gtest.h>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "hook_recorder.h"

namespace {

using Strings = std::vector<std::string>;

TEST(Event, CallsListenersInTheOrderAddedAndSkipsRemovedOnes) {
    engine::Event<int> event;
    Strings calls;
    event.Raise(1);  // no listeners: nothing happens
    auto a = event.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
    event.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
    auto c = event.Add([&](int v) { calls.push_back("c" + std::to_string(v)); });
    event.Raise(1);
    event.Remove(a);
    event.Remove(a);  // removing twice changes nothing
    event.Raise(2);
    event.Remove(c);
    event.Raise(3);
    EXPECT_EQ(calls, (Strings{"a1", "b1", "c1", "b2", "c2", "b3"}));
}

TEST(Event, ChangesDuringARaiseTakeEffectFromTheNextOne) {
    engine::Event<> event;
    Strings calls;
    engine::ListenerId second = 0;
    event.Add([&] {
        calls.push_back("first");
        event.Remove(second);  // not called in this raise any more
        event.Add([&] { calls.push_back("added"); });
    });
    second = event.Add([&] { calls.push_back("second"); });
    event.Raise();
    event.Raise();
    EXPECT_EQ(calls, (Strings{"first", "first", "added"}));
}

TEST(Event, ARaiseInsideARaiseCallsEveryListenerAgain) {
    engine::Event<int> event;
    Strings calls;
    event.Add([&](int depth) {
        calls.push_back("a" + std::to_string(depth));
        if (depth == 0) event.Raise(1);
    });
    event.Add([&](int depth) { calls.push_back("b" + std::to_string(depth)); });
    event.Raise(0);
    EXPECT_EQ(calls, (Strings{"a0", "a1", "b1", "b0"}));
}

class Listener : public coretest::Quiet {
public:
    Strings* calls = nullptr;
    void Heard() { calls->push_back("member"); }
};

TEST(Event, ListenersOfADestroyedOwnerAreDropped) {
    engine::World world;
    engine::Event<> event;
    Strings calls;
    auto* go = world.CreateObject("owner");
    auto* listener = go->AddComponent<Listener>();
    listener->calls = &calls;
    event.Add(listener, &Listener::Heard);
    event.Add(listener, [&] { calls.push_back("owned lambda"); });
    event.Add([&] { calls.push_back("free"); });
    event.Raise();
    world.Destroy(go);
    event.Raise();  // the owner is still there until the end of the frame
    world.RunFrame(1.0f / 60.0f);
    event.Raise();
    EXPECT_EQ(calls, (Strings{"member", "owned lambda", "free", "member", "owned lambda", "free", "free"}));
    EXPECT_EQ(event.Count(), 1u);
}

TEST(Event, AMemberListenerIsRemovedByObjectAndMethod) {
    engine::World world;
    engine::Event<> event;
    Strings calls;
    auto* listener = world.CreateObject("owner")->AddComponent<Listener>();
    listener->calls = &calls;
    event.Add(listener, &Listener::Heard);
    event.Remove(listener, &Listener::Heard);
    event.Raise();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(event.Empty());
}

}  // namespace
