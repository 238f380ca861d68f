// Prints a libFuzzer dictionary for the data files: the format's own keys, and the name of every
// registered type and setting of every layer.
#include <cstdio>
#include <set>
#include <string>

#include "engine/core/type_info.h"

int main() {
    std::set<std::string> words = {
        "objects", "root",   "template", "overrides", "components", "children", "type",      "id",
        "name",    "layer",  "active",   "enabled",   "transform",  "position", "rotation",  "scale",
        "events",  "frame",  "finger",   "x",         "y",          "key",      "device",    "down",
        "move",    "up",     "cancel",   "quit",      "service",    "params",   "timestamp", "#root",
        "1e400",   "-1e400", "null",     "true",      "false"};
    for (const engine::TypeInfo* type : engine::TypeRegistry::Instance().All()) {
        words.insert(type->Name());
        for (const engine::FieldInfo* field : type->AllFields()) words.insert(field->name);
    }
    for (const std::string& word : words) {
        std::string escaped;
        for (char c : word) escaped += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
        std::printf("\"%s\"\n", escaped.c_str());
        std::printf("\"\\\"%s\\\"\"\n", escaped.c_str());
    }
    return 0;
}
