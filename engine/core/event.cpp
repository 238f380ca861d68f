/*
 * Both counters start at 1, so 0 stays free to mean no listener.
 */
#include "engine/core/event.h"
#include "engine/core/delegate.h"

namespace engine::detail {

ListenerId NextListenerId() {
    static ListenerId next = 1;
    return next++;
}

uint64_t NextDelegateIdentity() {
    static uint64_t next = 1;
    return next++;
}

}  // namespace engine::detail
