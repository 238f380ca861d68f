// The class-wide instance of a component type, kept by the world it lives in.
//
// A class that the design gives one live instance (the game instance, the bar manager) keeps it
// here rather than in a static: each world holds its own handle, and the handle ends with its
// world. Get() resolves through World::Current(), so class-wide lookups read as they always did.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace engine {

template <class T>
class SingleInstance {
public:
    // The instance of the current world, or null.
    static T* Get() {
        const World* world = World::Current();
        return world ? In(*world) : nullptr;
    }
    // The instance of `world`, or null.
    static T* In(const World& world) {
        const Slot* slot = world.FindSingle<Slot>();
        return slot ? slot->instance.get() : nullptr;
    }
    // Makes `instance` (or nobody, for null) the instance of `world`.
    static void Set(World& world, T* instance) { world.Single<Slot>().instance.Reset(instance); }

private:
    struct Slot {
        Ref<T> instance;
    };
};

}  // namespace engine
