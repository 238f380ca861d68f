// A scene-wired event: an event without arguments whose listeners are set in scene data.
//
// In a file: [{"target": "#id", "component": "TypeName", "method": "Name", "argument": value}];
// "component" and "argument" are optional. Listeners whose target is gone are skipped.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/data/codec.h"

namespace engine {

struct SceneEventListener {
    Ref<Object> target;
    std::string method;
    Json argument;
};

class SceneEvent {
public:
    void AddListener(Object* target, std::string method, Json argument = nullptr);
    void RemoveAllListeners() { listeners_.clear(); }
    const std::vector<SceneEventListener>& listeners() const { return listeners_; }
    void Invoke() const;

private:
    friend struct Codec<SceneEvent>;
    std::vector<SceneEventListener> listeners_;
};

template <>
struct Codec<SceneEvent> {
    static void Read(const Json& j, SceneEvent& v, ReadContext& ctx);
    static Json Write(const SceneEvent& v, WriteContext& ctx);
    static std::string Kind() { return "list of {target, component, method, argument}"; }
};

}  // namespace engine
