/*
 * Keeps one shared handler list and searches it by class, name and exact parameter types.
 */
#include "framework/control/action_handlers.h"

#include "engine/core/type_info.h"

namespace Quorvix::Framework {

std::vector<ActionHandlers::Entry>& ActionHandlers::Table() {
    static std::vector<Entry> table;
    return table;
}

// Classes are the outer loop, so a subclass's handler wins whatever the order of adding. The
// result points into the table, which a later Add may reallocate.
const ActionHandlers::Entry* ActionHandlers::Find(const engine::TypeInfo& type, std::string_view name,
                                                  const std::vector<std::type_index>& parameters) {
    // Read at call time, when every type description is complete.
    for (const engine::TypeInfo* level = &type; level; level = level->Base())
        for (const Entry& e : Table())
            if (&e.ownerType() == level && e.name == name && e.parameters == parameters) return &e;
    return nullptr;
}

}  // namespace Quorvix::Framework
