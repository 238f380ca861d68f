// A component that writes every hook it hears into one shared list, for checking hook order.
//
// Entries read "<tag>.<hook>", e.g. "a.create". `react` lets a test act inside a hook
// (destroy, create, enable ...) and see what follows.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"

namespace coretest {

// The calls recorded since the last Clear().
std::vector<std::string>& Calls();
inline void ClearCalls() {
    Calls().clear();
}
// The calls recorded since the last ClearCalls() or TakeCalls(), which it clears.
inline std::vector<std::string> TakeCalls() {
    std::vector<std::string> out = std::move(Calls());
    Calls().clear();
    return out;
}

class Recorder : public engine::Component {
    ENGINE_OBJECT(Recorder, engine::Component)

    std::string tag = "r";
    // Called after recording, with the hook's name; not a setting.
    std::function<void(Recorder&, const std::string& hook)> react;

    void OnCreate() override { Note("create"); }
    void OnFirstFrame() override { Note("first"); }
    void OnDestroyed() override { Note("destroyed"); }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
    void OnFixedUpdate() override { Note("fixed"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }

private:
    void Note(const std::string& hook) {
        Calls().push_back(tag + "." + hook);
        if (react) react(*this, hook);
    }
};

// Declares an earlier creation order, as gameflow managers do.
class EarlyRecorder : public Recorder {
    ENGINE_OBJECT(EarlyRecorder, Recorder)
};

// A subclass two levels below Recorder, for typed lookups.
class LateRecorder : public EarlyRecorder {
    ENGINE_OBJECT(LateRecorder, EarlyRecorder)
};

// Records only create/destroyed, for tests that look at one kind of hook.
class Quiet : public engine::Component {
    ENGINE_OBJECT(Quiet, engine::Component)
    int value = 0;
};

// Records, in its creation hook, the value of the Quiet it refers to ("probe.sees.7").
class Probe : public engine::Component {
    ENGINE_OBJECT(Probe, engine::Component)
    engine::Ref<Quiet> other;
    void OnCreate() override {
        Calls().push_back("probe.sees." + (other ? std::to_string(other->value) : std::string("nothing")));
    }
};

}  // namespace coretest
