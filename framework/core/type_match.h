// The class rule of the framework's typed lookups.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/object.h"

namespace Quorvix::Framework {

// True when `actual` is exactly `wanted`, or, with `considerSubclass`, derives from it at any depth.
inline bool MatchesType(const engine::TypeInfo& actual, const engine::TypeInfo& wanted,
                        bool considerSubclass) {
    return &actual == &wanted || (considerSubclass && actual.IsSubclassOf(wanted));
}

// The first non-empty entry, in order, whose class matches `wanted` (a single pass: a subclass
// entry standing first wins over a later exact one); null when none does.
template <class Range>
auto FirstOfType(const Range& entries, const engine::TypeInfo& wanted, bool considerSubclass)
    -> decltype(entries.begin()->get()) {
    for (const auto& entry : entries) {
        auto* object = entry.get();
        if (object && MatchesType(object->GetType(), wanted, considerSubclass)) return object;
    }
    return nullptr;
}

// The unqualified name of a class, for the type names of template instantiations.
template <class T>
std::string ShortTypeName() {
    std::string_view f = __PRETTY_FUNCTION__;
    auto start = f.find("T = ");
    if (start == std::string_view::npos) return "Unknown";
    start += 4;
    auto end = f.find_first_of(";]", start);
    std::string_view full = f.substr(start, end - start);
    // Drop namespaces, but not those inside template arguments.
    size_t depth = 0, cut = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        if (full[i] == '<') ++depth;
        if (full[i] == '>' && depth > 0) --depth;
        if (depth == 0 && full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') cut = i + 2;
    }
    return std::string(full.substr(cut));
}

}  // namespace Quorvix::Framework
