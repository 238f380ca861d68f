// Multicast events and their delegates: order, removal, raising inside a raise, listeners of
// destroyed owners, scoped connections, delegate identity.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "hook_recorder.h"

namespace {

using Strings = std::vector<std::string>;

// Pins down what engine::Event promises while its listeners change, and how Connection and
// Delegate tie into it. In nearly every test the listeners append short strings to a local list,
// and comparing that list at the end checks both who was called and in what order. Listeners can
// be removed by id, by object and method, by an equal delegate, through a Connection, or by the
// death of their owner. An owner dies at the end of a world frame, so those tests run one after
// Destroy.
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
    // Captured by reference, because the id is known only after the listener that uses it has been
    // added.
    engine::ListenerId second = 0;
    event.Add([&] {
        calls.push_back("first");
        event.Remove(second);  // not called in this raise any more
        event.Add([&] { calls.push_back("added"); });
    });
    second = event.Add([&] { calls.push_back("second"); });
    event.Raise();
    event.Raise();
    // The first raise calls only "first": "second" was just removed and "added" has to wait. The
    // second raise calls "first", then the "added" from the raise before, while the one added now
    // waits again.
    EXPECT_EQ(calls, (Strings{"first", "first", "added"}));
}

TEST(Event, ARaiseInsideARaiseCallsEveryListenerAgain) {
    engine::Event<int> event;
    Strings calls;
    event.Add([&](int depth) {
        calls.push_back("a" + std::to_string(depth));
        // The depth check ends the recursion after one nested raise.
        if (depth == 0) event.Raise(1);
    });
    event.Add([&](int depth) { calls.push_back("b" + std::to_string(depth)); });
    event.Raise(0);
    // The nested raise runs through both listeners (a1, b1) before the outer one goes on to b0.
    EXPECT_EQ(calls, (Strings{"a0", "a1", "b1", "b0"}));
}

// A component, so that a world object can own it and its death can be observed by events and
// delegates.
class Listener : public coretest::Quiet {
public:
    // Must be set before anything calls Heard(), which uses it unchecked.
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
    // Naming an owner ties a plain lambda to that component's lifetime, just like a member
    // function.
    event.Add(listener, [&] { calls.push_back("owned lambda"); });
    event.Add([&] { calls.push_back("free"); });
    event.Raise();
    world.Destroy(go);
    event.Raise();  // the owner is still there until the end of the frame
    world.RunFrame(1.0f / 60.0f);
    event.Raise();
    // Two raises reach all three listeners; the third, after the frame, reaches only the free one.
    EXPECT_EQ(calls, (Strings{"member", "owned lambda", "free", "member", "owned lambda", "free", "free"}));
    // The owned registrations are gone from the count too, not merely skipped.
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

TEST(Event, AListenerRemovingItselfOrClearingTheEventStopsTheRestOfTheRaise) {
    engine::Event<> event;
    Strings calls;
    engine::ListenerId self = 0;
    self = event.Add([&] {
        calls.push_back("once");
        event.Remove(self);
    });
    event.Add([&] {
        calls.push_back("clears");
        event.Clear();
    });
    event.Add([&] { calls.push_back("never"); });
    event.Raise();
    event.Raise();
    // Removing itself does not end the raise, as "clears" still runs after "once". Clearing does
    // end it, so "never" is not reached, and the second raise finds no listeners.
    EXPECT_EQ(calls, (Strings{"once", "clears"}));
    EXPECT_TRUE(event.Empty());
}

TEST(Connection, RemovesItsListenerWhenItGoesOutOfScope) {
    engine::Event<int> event;
    Strings calls;
    {
        engine::Connection scoped =
            event.Connect([&](int v) { calls.push_back("scoped" + std::to_string(v)); });
        EXPECT_TRUE(scoped.Connected());
        event.Raise(1);
    }
    event.Raise(2);
    EXPECT_EQ(calls, (Strings{"scoped1"}));
    EXPECT_TRUE(event.Empty());
}

TEST(Connection, MovesReleasesAndOutlivesItsEvent) {
    Strings calls;
    // Declared outside the block so that it is still alive when the event is destroyed.
    engine::Connection kept;
    {
        engine::Event<> event;
        engine::Connection first = event.Connect([&] { calls.push_back("moved"); });
        kept = std::move(first);
        EXPECT_FALSE(first.Connected());
        engine::Connection released = event.Connect([&] { calls.push_back("released"); });
        // Releasing leaves the listener on the event and hands over its id, which is then what the
        // test uses to remove it.
        const engine::ListenerId id = released.Release();
        EXPECT_NE(id, 0u);
        released.Disconnect();  // no longer its listener: nothing happens
        event.Raise();
        EXPECT_TRUE(kept.Connected());
        event.Remove(id);
        event.Raise();
    }
    EXPECT_FALSE(kept.Connected());
    kept.Disconnect();  // the event is gone: nothing to do, nothing touched
    // The first raise calls both listeners; the second, after the removal by id, calls only the
    // moved one.
    EXPECT_EQ(calls, (Strings{"moved", "released", "moved"}));
}

TEST(Connection, DisconnectingDuringARaiseSkipsTheListener) {
    engine::Event<> event;
    Strings calls;
    // Declared ahead of the first listener, which captures it by reference and disconnects it
    // before its turn comes.
    engine::Connection later;
    event.Add([&] { later.Disconnect(); });
    later = event.Connect([&] { calls.push_back("later"); });
    event.Raise();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(event.Count(), 1u);  // the first listener stays
}

TEST(Delegate, EqualityIsIdentity) {
    engine::World world;
    Strings calls;
    auto* a = world.CreateObject("a")->AddComponent<Listener>();
    auto* b = world.CreateObject("b")->AddComponent<Listener>();
    auto lambda = [&] { calls.push_back("lambda"); };
    engine::Delegate<> one(lambda);
    engine::Delegate<> same = one;
    // Wraps the same lambda a second time. Only copying a delegate keeps its identity, so this one
    // differs from the first.
    engine::Delegate<> other(lambda);
    EXPECT_EQ(one, same);
    EXPECT_FALSE(one == other) << "an equal-looking callable is another registration";
    // Member delegates compare by object and method, so two built separately are equal. This is
    // what lets a listener be removed without keeping an id.
    EXPECT_EQ(engine::Delegate<>(a, &Listener::Heard), engine::Delegate<>(a, &Listener::Heard));
    EXPECT_FALSE(engine::Delegate<>(a, &Listener::Heard) == engine::Delegate<>(b, &Listener::Heard));
    EXPECT_FALSE(engine::Delegate<>() == one);
    EXPECT_FALSE(static_cast<bool>(engine::Delegate<>()));
}

TEST(Delegate, RemovingByDelegateTakesTheMostRecentEqualRegistration) {
    engine::Event<> event;
    Strings calls;
    engine::Delegate<> tick([&] { calls.push_back("tick"); });
    event.Add(tick);
    event.Add([&] { calls.push_back("tock"); });
    event.Add(tick);
    event.Remove(tick);
    event.Raise();
    // With the earlier registration removed instead, the order would be "tock", "tick".
    EXPECT_EQ(calls, (Strings{"tick", "tock"}));
}

TEST(Delegate, ALargeCallableIsSharedByCopiesAndAMemberOfADestroyedObjectDoesNothing) {
    engine::World world;
    Strings calls;
    // Too large to be kept inline, also where pointers (and so strings) are half as large.
    std::array<std::string, 8> big{"w", "x", "y", "z"};
    // Guards the test's premise: should the inline space grow past this array, the callable would
    // be stored inline and the shared case would go untested.
    static_assert(sizeof(big) > engine::Delegate<>::kInlineSize);
    engine::Delegate<> heavy([&calls, big] { calls.push_back(big[0] + big[3]); });
    engine::Delegate<> copy = heavy;
    // Dropping the original shows that the copy keeps the callable alive by itself.
    heavy = engine::Delegate<>();
    copy();
    auto* go = world.CreateObject("gone");
    auto* listener = go->AddComponent<Listener>();
    listener->calls = &calls;
    engine::Delegate<> member(listener, &Listener::Heard);
    member();
    world.Destroy(go);
    world.RunFrame(1.0f / 60.0f);
    // The listener was destroyed at the end of the frame, so this call adds nothing and "member"
    // stays in the list once.
    member();
    EXPECT_EQ(calls, (Strings{"wz", "member"}));
}

}  // namespace
