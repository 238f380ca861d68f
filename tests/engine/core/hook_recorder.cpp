/*
 * Holds the one call list that the recorders share, and describes their types to the engine under
 * the names that scene text uses.
 */
#include "hook_recorder.h"

#include "engine/core/type_builder.h"

namespace coretest {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

ENGINE_DEFINE_TYPE(Recorder, "CoreRecorder") {
    type.Field("tag", &Recorder::tag);
}
ENGINE_DEFINE_TYPE(EarlyRecorder, "CoreEarlyRecorder") {
    // Lower orders are created first: -100 precedes components without an order, 50 follows them.
    type.CreationOrder(-100);
}
ENGINE_DEFINE_TYPE(LateRecorder, "CoreLateRecorder") {
    type.CreationOrder(50);
}
ENGINE_DEFINE_TYPE(Quiet, "CoreQuiet") {
    type.Field("value", &Quiet::value);
}
ENGINE_DEFINE_TYPE(Probe, "CoreProbe") {
    type.Field("other", &Probe::other);
    type.CreationOrder(-100);
}

}  // namespace coretest
