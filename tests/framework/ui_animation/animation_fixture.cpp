/*
 * Registers the recorder's method by name so scene events can call it.
 */
#include "framework/ui_animation/animation_fixture.h"

#include "engine/core/type_builder.h"

ENGINE_DEFINE_TYPE(ui_animation_testing::WiredRecorder, "TestWiredRecorder") {
    type.Method("Hit", &ui_animation_testing::WiredRecorder::Hit);
}
