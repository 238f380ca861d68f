/*
 * Gives the framework tests one shared journal and components that write their callbacks into it,
 * many entries ending in "@" and the frame count so that timing can be compared as text. The fake
 * loading screen also counts down frames in its update and raises its events when a countdown
 * ends.
 */
#include "framework/support/recording.h"

#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"

namespace testing_support {

std::vector<std::string>& Journal() {
    // Built on the first call and kept until the process ends, so a test has to clear it through
    // the returned reference.
    static std::vector<std::string> journal;
    return journal;
}

int64_t Frame(const engine::World& world) {
    return world.time().frameCount;
}

void RecordingPersistentManager::OnCreate() {
    Journal().push_back(tag + ".create");
}
void RecordingPersistentManager::OnSceneExit() {
    Journal().push_back(tag + ".exit@" + std::to_string(Frame(world())));
}
void RecordingPersistentManager::OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode) {
    Journal().push_back(tag + ".loaded:" + scene.name() + "@" + std::to_string(Frame(world())));
}

void LooksUpOnCreate::OnCreate() {
    Journal().push_back(Quorvix::Framework::GameInstance::GameflowMgr() ? "lookup.found" : "lookup.none");
}

void FakeLoadingScreen::Show() {
    Journal().push_back("screen.show@" + std::to_string(Frame(world())));
    untilShown_ = showFrames;
}
void FakeLoadingScreen::Hide() {
    Journal().push_back("screen.hide@" + std::to_string(Frame(world())));
    untilHidden_ = hideFrames;
}
void FakeLoadingScreen::SetProgress(float p) {
    progress.push_back(p);
    // A stream writes 0.5 as "0.5", where std::to_string would give "0.500000".
    std::ostringstream s;
    s << "screen.progress:" << p;
    Journal().push_back(s.str());
}
void FakeLoadingScreen::OnUpdate() {
    // A value of -1 means idle. With showFrames 2 the updates see 2, 1 and 0, so the third raises
    // the event and the decrement leaves -1, which keeps it from firing again.
    if (untilShown_ >= 0 && untilShown_-- == 0) {
        Journal().push_back("screen.displayed@" + std::to_string(Frame(world())));
        // If a handler calls Hide() here, the countdown below is armed in time for this same
        // update to take its first step.
        onDisplayed.Raise();
    }
    if (untilHidden_ >= 0 && untilHidden_-- == 0) {
        Journal().push_back("screen.hidden@" + std::to_string(Frame(world())));
        onHidden.Raise();
    }
}

}  // namespace testing_support

using namespace testing_support;

ENGINE_DEFINE_TYPE(RecordingPersistentManager, "RecordingPersistentManager") {
    type.Field("tag", &RecordingPersistentManager::tag);
}
ENGINE_DEFINE_TYPE(DerivedPersistentManager, "DerivedPersistentManager") {}
ENGINE_DEFINE_TYPE(TestGameflowManager, "TestGameflowManager") {}
ENGINE_DEFINE_TYPE(OtherGameflowManager, "OtherGameflowManager") {}
ENGINE_DEFINE_TYPE(TestManager, "TestManager") {}
ENGINE_DEFINE_TYPE(DerivedTestManager, "DerivedTestManager") {}
ENGINE_DEFINE_TYPE(LooksUpOnCreate, "LooksUpOnCreate") {}
ENGINE_DEFINE_TYPE(FakeLoadingScreen, "FakeLoadingScreen") {
    type.Field("showFrames", &FakeLoadingScreen::showFrames)
        .Field("hideFrames", &FakeLoadingScreen::hideFrames);
}
