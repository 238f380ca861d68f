// Components that record what happens to them, shared by the framework tests.
#pragma once

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "framework/core/game_instance.h"
#include "framework/core/manager.h"
#include "framework/gameflow/gameflow_manager.h"
#include "framework/loading/loading_screen_manager.h"

namespace testing_support {

// Every recording component appends "<tag>.<what>" here.
std::vector<std::string>& Journal();
int64_t Frame(const engine::World& world);

class RecordingPersistentManager : public Quorvix::Framework::PersistentManager {
    ENGINE_OBJECT(RecordingPersistentManager, Quorvix::Framework::PersistentManager)
    std::string tag = "pm";
    void OnCreate() override;
    void OnSceneExit() override;
    void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode) override;
};

class DerivedPersistentManager : public RecordingPersistentManager {
    ENGINE_OBJECT(DerivedPersistentManager, RecordingPersistentManager)
};

class TestGameflowManager : public Quorvix::Framework::GameflowManager {
    ENGINE_OBJECT(TestGameflowManager, Quorvix::Framework::GameflowManager)
};

class OtherGameflowManager : public Quorvix::Framework::GameflowManager {
    ENGINE_OBJECT(OtherGameflowManager, Quorvix::Framework::GameflowManager)
};

class TestManager : public Quorvix::Framework::Manager {
    ENGINE_OBJECT(TestManager, Quorvix::Framework::Manager)
};

class DerivedTestManager : public TestManager {
    ENGINE_OBJECT(DerivedTestManager, TestManager)
};

// Records, on its creation, whether a gameflow manager could be found.
class LooksUpOnCreate : public engine::Component {
    ENGINE_OBJECT(LooksUpOnCreate, engine::Component)
    void OnCreate() override;
};

// A loading screen that is fully shown `showFrames` frames after Show() and fully hidden
// `hideFrames` frames after Hide(), recording every call.
class FakeLoadingScreen : public Quorvix::Framework::LoadingScreenManager {
    ENGINE_OBJECT(FakeLoadingScreen, Quorvix::Framework::LoadingScreenManager)
    int showFrames = 2;
    int hideFrames = 2;
    void Show() override;
    void Hide() override;
    void SetProgress(float progress) override;
    void OnCreate() override {}  // it has no image to fade
    void OnUpdate() override;
    std::vector<float> progress;

private:
    int untilShown_ = -1;
    int untilHidden_ = -1;
};

}  // namespace testing_support
