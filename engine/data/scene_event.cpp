/*
 * Calls methods by name on a list of target objects and converts that list from and to JSON.
 * Reading stores method and argument at once but leaves the target to the context, which hands it
 * over through a callback. Invoke looks the name up on the target's actual type at call time and
 * skips listeners whose target is null.
 */
#include "engine/data/scene_event.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

void SceneEvent::AddListener(Object* target, std::string method, Json argument) {
    listeners_.push_back({Ref<Object>(target), std::move(method), std::move(argument)});
}

void SceneEvent::Invoke() const {
    // A called method may add listeners to this same event; looping over a copy keeps the
    // iteration valid, and the new ones first run at the next Invoke.
    auto snapshot = listeners_;
    for (const auto& l : snapshot) {
        Object* target = l.target.get();
        if (!target) continue;
        const MethodInfo* m = target->GetType().FindMethod(l.method);
        if (!m) {
            log::Warning("a scene event names the method '" + l.method + "', which " +
                         target->GetType().Name() + " does not have");
            continue;
        }
        try {
            m->invoke(*target, l.argument);
        } catch (const std::exception& e) {
            // The loop goes on after a failure, so one throwing listener does not keep later ones
            // from their call.
            log::Warning("a scene event could not call '" + l.method + "': " + e.what());
        }
    }
}

void Codec<SceneEvent>::Read(const Json& j, SceneEvent& v, ReadContext& ctx) {
    v.listeners_.clear();
    if (!j.is_array()) ThrowWrongKind("a list of listeners", j);
    // Sized in full before the loop, since the callbacks below hold pointers to elements and
    // growing the vector later could move them.
    v.listeners_.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& l = j[i];
        std::string where = "listener " + std::to_string(i) + ": ";
        if (!l.is_object()) throw DataError(where + "expected {\"target\", \"method\"}");
        for (auto it = l.begin(); it != l.end(); ++it)
            if (it.key() != "target" && it.key() != "component" && it.key() != "method" &&
                it.key() != "argument")
                throw DataError(where + "unknown key '" + it.key() + "'");
        auto method = l.find("method");
        if (method == l.end() || !method->is_string()) throw DataError(where + "needs a \"method\" name");
        auto target = l.find("target");
        if (target == l.end()) throw DataError(where + "needs a \"target\"");
        // Without "component" any Object will do and a wrong method name shows only as a warning
        // in Invoke; with it, type and method are checked while reading.
        const TypeInfo* wanted = &Object::StaticType();
        if (auto c = l.find("component"); c != l.end()) {
            if (!c->is_string()) throw DataError(where + "'component' must be a type name");
            wanted = TypeRegistry::Instance().Find(c->get<std::string>());
            if (!wanted || !wanted->Is(Component::StaticType()))
                throw DataError(where + "unknown component type '" + c->get<std::string>() + "'");
            if (!wanted->FindMethod(method->get<std::string>()))
                throw DataError(where + wanted->Name() + " has no method '" + method->get<std::string>() +
                                "'");
        }
        auto* slot = &v.listeners_[i];
        slot->method = method->get<std::string>();
        slot->argument = l.contains("argument") ? l["argument"] : Json(nullptr);
        ctx.DeferReference(*target, *wanted, [slot](Object* o) { slot->target = Ref<Object>(o); });
    }
}

Json Codec<SceneEvent>::Write(const SceneEvent& v, WriteContext& ctx) {
    Json out = Json::array();
    for (const auto& l : v.listeners_) {
        Json j = {{"target", ctx.Reference(l.target.get())}, {"method", l.method}};
        // A null argument can be left out because Read fills a missing one with null.
        if (!l.argument.is_null()) j["argument"] = l.argument;
        out.push_back(std::move(j));
    }
    return out;
}

}  // namespace engine
