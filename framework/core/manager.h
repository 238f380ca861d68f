// Scene managers and persistent managers.
//
// A Manager lives in one scene and is listed by that scene's GameflowManager. A PersistentManager
// is listed by the GameInstance (normally as one of its children), lives as long as it and hears
// when a scene has been loaded and when the current scene is about to be left. Both keep the six
// hooks of engine::Component (OnCreate, OnFirstFrame, OnDestroyed, OnUpdate, OnLateUpdate,
// OnFixedUpdate), empty here.
#pragma once

#include "engine/core/component.h"
#include "engine/core/scene.h"

namespace Quorvix::Framework {

class Manager : public engine::Component {
    ENGINE_OBJECT(Manager, engine::Component)
};

class PersistentManager : public engine::Component {
    ENGINE_OBJECT(PersistentManager, engine::Component)

    // A scene has been loaded (replacing the loaded scenes, or added to them).
    virtual void OnSceneLoaded(engine::Scene& /*scene*/, engine::LoadSceneMode /*loadSceneMode*/) {}
    // The current scene is about to be left.
    virtual void OnSceneExit() {}
};

}  // namespace Quorvix::Framework
