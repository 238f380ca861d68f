// A scene manager that keeps the set of elements that registered themselves with it, and the base
// of those elements.
//
//   class Resetable : public Registerable<Resetable, ResetableManager> { ... };
//   class ResetableManager : public AutoRegisterManager<Resetable> { ... };
//
// A Registerable joins the set of the manager listed in the current gameflow manager when it is
// created and leaves it when it is destroyed. Each instantiation has its own type description,
// named after its arguments ("AutoRegisterManager<Resetable>").
#pragma once

#include <string>

#include "engine/core/ref_set.h"
#include "engine/core/type_builder.h"
#include "framework/core/game_instance.h"
#include "framework/core/manager.h"
#include "framework/core/type_match.h"
#include "framework/debug/debug.h"

namespace Quorvix::Framework {

template <class T>
class AutoRegisterManager : public Manager {
public:
    using Super = Manager;
    static const engine::TypeInfo& StaticType() {
        static const engine::TypeInfo& info = engine::TypeRegistry::Instance().Define<AutoRegisterManager>(
            "AutoRegisterManager<" + ShortTypeName<T>() + ">", &Manager::StaticType(),
            [](engine::TypeBuilder<AutoRegisterManager>&) {});
        return info;
    }
    const engine::TypeInfo& GetType() const override { return StaticType(); }

    // Adds the element; adding one already there changes nothing.
    virtual void RegisterElement(T* element) {
        if (element) registeredElements.insert(engine::Ref<T>(element));
    }
    // Removes the element; removing one not there changes nothing.
    virtual void UnregisterElement(T* element) { registeredElements.erase(engine::Ref<T>(element)); }

    const engine::RefSet<T>& RegisteredElements() const { return registeredElements; }

protected:
    // In registration order, so that whatever walks it does so the same way in every run.
    engine::RefSet<T> registeredElements;
};

template <class ElementType, class ManagerType>
class Registerable : public engine::Component {
public:
    using Super = engine::Component;
    static const engine::TypeInfo& StaticType() {
        static const engine::TypeInfo& info = engine::TypeRegistry::Instance().Define<Registerable>(
            "Registerable<" + ShortTypeName<ElementType>() + ", " + ShortTypeName<ManagerType>() + ">",
            &engine::Component::StaticType(), [](engine::TypeBuilder<Registerable>&) {});
        return info;
    }
    const engine::TypeInfo& GetType() const override { return StaticType(); }

protected:
    Registerable() = default;

    // Joins the set of the ManagerType listed in the current gameflow manager.
    void OnCreate() override {
        auto* manager = GameInstance::GetManager<ManagerType>(true);
        if (!manager) {
            Debug::LogError("No " + ShortTypeName<ManagerType>() +
                                " is listed in the current gameflow manager; this element is not registered.",
                            this);
            return;
        }
        manager->RegisterElement(static_cast<ElementType*>(this));
    }

    // Leaves the set again, unless the application is shutting down (no gameflow manager).
    void OnDestroyed() override {
        if (!GameInstance::GameflowMgr()) return;
        if (auto* manager = GameInstance::GetManager<ManagerType>(true))
            manager->UnregisterElement(static_cast<ElementType*>(this));
    }
};

}  // namespace Quorvix::Framework
