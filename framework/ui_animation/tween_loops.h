// The loop rule shared by the UI animations: a loop count selects restart mode with that many
// passes; ping-pong, applied after it, replaces it with back-and-forth of twice as many.
#pragma once

#include "engine/tween/tween.h"

namespace Quorvix::Framework {

inline engine::Tween& ApplyLoops(engine::Tween& tween, int loopCount, bool usePingPong) {
    tween.SetLoopCount(loopCount);
    if (usePingPong) tween.SetPingPong(loopCount);
    return tween;
}

}  // namespace Quorvix::Framework
