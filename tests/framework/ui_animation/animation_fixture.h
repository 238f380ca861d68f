// A world with the tween system, and a recorder for completion callbacks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_system.h"
#include "framework/ui_animation/ui_animation.h"
#include "framework/ui_animation/ui_animation_group.h"

namespace ui_animation_testing {

// A scene-wired event target that records "wired:<tag>".
class WiredRecorder : public engine::Component {
    ENGINE_OBJECT(WiredRecorder, engine::Component)
    std::vector<std::string>* log = nullptr;
    std::string tag;
    void Hit() {
        if (log) log->push_back("wired:" + tag);
    }
};

class AnimationTest : public ::testing::Test {
protected:
    AnimationTest() { world.AddSubsystem<engine::TweenSystem>(world); }

    // Frames of 1/60 s; `seconds` is rounded to whole frames.
    void Run(float seconds) {
        int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) world.RunFrame(1 / 60.f);
    }
    template <class T>
    T* Make(const std::string& name = "Animated") {
        return world.CreateObject(name)->AddComponent<T>();
    }
    // Records the three completion channels of an animation or group under `tag`.
    template <class A>
    void Record(A& animation, const std::string& tag) {
        animation.AddOnComplete(engine::Delegate<>([this, tag] { log.push_back("plain:" + tag); }));
        using Param =
            std::conditional_t<std::is_base_of_v<Quorvix::Framework::UIAnimationGroup, A>,
                               Quorvix::Framework::UIAnimationGroup, Quorvix::Framework::UIAnimation>;
        animation.AddOnComplete(
            engine::Delegate<Param&>([this, tag](Param&) { log.push_back("param:" + tag); }));
        auto* wired = world.CreateObject("Wired")->AddComponent<WiredRecorder>();
        wired->log = &log;
        wired->tag = tag;
        animation.onComplete.AddListener(wired, "Hit");
    }
    std::vector<std::string> Completed(const std::string& tag) const {
        return {"plain:" + tag, "param:" + tag, "wired:" + tag};
    }

    engine::World world;
    std::vector<std::string> log;
};

}  // namespace ui_animation_testing
