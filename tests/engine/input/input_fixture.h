// A World with only the input facade, stepped one 1/60 s frame at a time.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace input_test {

class InputFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    InputFixture() : input(world.AddSubsystem<engine::Input>(world, kWidth, kHeight)) {}

    void Frame() { world.RunFrame(1.0f / 60.0f); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Down(engine::Vec2 p) {
        input.PushContact(engine::ContactAction::Down, engine::ContactSource::Mouse(), p);
    }
    void Move(engine::Vec2 p) {
        input.PushContact(engine::ContactAction::Move, engine::ContactSource::Mouse(), p);
    }
    void Up() { input.PushContact(engine::ContactAction::Up, engine::ContactSource::Mouse()); }
    // Up and Cancel without a position keep the contact where it is.
    void Finger(engine::ContactAction a, int64_t id) {
        input.PushContact(a, engine::ContactSource::Finger(id));
    }
    void Finger(engine::ContactAction a, int64_t id, engine::Vec2 p) {
        input.PushContact(a, engine::ContactSource::Finger(id), p);
    }

    engine::World world;
    engine::Input& input;
};

}  // namespace input_test
