// The per-class registry of named action handlers that Controller forwards input actions to.
//
// A controller class lists its handlers, public or not, in its type description:
//   ENGINE_DEFINE_TYPE(MyController, "MyController") {
//       Quorvix::Framework::ActionHandlers::Add("OnJump", &MyController::OnJump);
//   }
// Any member function may be listed with any parameters; a forwarded action reaches only a
// handler whose name is exactly "On" + the action's name and whose one parameter is the action
// callback context. A class's handlers are found for its subclasses too, the most derived first.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/object.h"

namespace Quorvix::Framework {

class ActionHandlers {
public:
    // The call of one handler: the object and a pointer to each argument, in order.
    using Invoker = std::function<void(engine::Object&, void* const* arguments)>;

    struct Entry {
        const engine::TypeInfo& (*ownerType)();
        std::string name;
        std::vector<std::type_index> parameters;
        Invoker invoke;
    };

    template <class C, class... Params>
    static void Add(std::string name, void (C::*method)(Params...)) {
        Entry e{&C::StaticType,
                std::move(name),
                {std::type_index(typeid(std::remove_cvref_t<Params>))...},
                [method](engine::Object& target, void* const* arguments) {
                    Call<C, Params...>(static_cast<C&>(target), method, arguments,
                                       std::index_sequence_for<Params...>{});
                }};
        Table().push_back(std::move(e));
    }

    // The handler named `name` with exactly these parameter types on `type` or its nearest base
    // that has one; null when there is none.
    static const Entry* Find(const engine::TypeInfo& type, std::string_view name,
                             const std::vector<std::type_index>& parameters);

private:
    template <class C, class... Params, size_t... I>
    static void Call(C& target, void (C::*method)(Params...), void* const* arguments,
                     std::index_sequence<I...>) {
        (target.*method)(*static_cast<std::remove_cvref_t<Params>*>(arguments[I])...);
    }
    static std::vector<Entry>& Table();
};

}  // namespace Quorvix::Framework
