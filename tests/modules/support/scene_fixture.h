// A world with a game instance and a gameflow manager listing the given scene managers.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "framework/core/game_instance.h"
#include "framework/gameflow/gameflow_manager.h"

namespace modules_testing {

class PlainGameflowManager : public Quorvix::Framework::GameflowManager {
    ENGINE_OBJECT(PlainGameflowManager, Quorvix::Framework::GameflowManager)
};

class SceneFixture {
public:
    SceneFixture() { world.CreateObject("GameInstance")->AddComponent<Quorvix::Framework::GameInstance>(); }

    // Adds a manager of type T on its own object and lists it in the gameflow manager.
    template <class T>
    T* AddManager() {
        T* m = world.CreateObject(T::StaticType().Name())->template AddComponent<T>();
        managers.emplace_back(m);
        return m;
    }
    // Creates the gameflow manager (with a one-state machine) listing the managers added so far.
    PlainGameflowManager* StartGameflow();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(1 / 60.f);
    }

    engine::World world;
    std::vector<engine::Ref<Quorvix::Framework::Manager>> managers;
};

}  // namespace modules_testing
