// Class annotations naming the managers a component expects to find through the game instance.
//
// Nothing reads them at run time: a missing manager shows only as an empty lookup result. They
// document a component's needs next to its declaration:
//   static inline const RequireManagerAttribute requiredManagers{&LevelManager::StaticType()};
#pragma once

#include "engine/core/type_info.h"

namespace Quorvix::Framework {

// Scene manager types (Manager subclasses) a component needs.
struct RequireManagerAttribute {
    const engine::TypeInfo* requiredManagerType1 = nullptr;
    const engine::TypeInfo* requiredManagerType2 = nullptr;
    const engine::TypeInfo* requiredManagerType3 = nullptr;
    const engine::TypeInfo* requiredManagerType4 = nullptr;
    const engine::TypeInfo* requiredManagerType5 = nullptr;

    explicit RequireManagerAttribute(const engine::TypeInfo* type1 = nullptr,
                                     const engine::TypeInfo* type2 = nullptr,
                                     const engine::TypeInfo* type3 = nullptr,
                                     const engine::TypeInfo* type4 = nullptr,
                                     const engine::TypeInfo* type5 = nullptr)
        : requiredManagerType1(type1),
          requiredManagerType2(type2),
          requiredManagerType3(type3),
          requiredManagerType4(type4),
          requiredManagerType5(type5) {}
};

// Persistent manager types (PersistentManager subclasses) a component needs.
struct RequirePersistentManagerAttribute {
    const engine::TypeInfo* requiredManagerType1 = nullptr;
    const engine::TypeInfo* requiredManagerType2 = nullptr;
    const engine::TypeInfo* requiredManagerType3 = nullptr;
    const engine::TypeInfo* requiredManagerType4 = nullptr;
    const engine::TypeInfo* requiredManagerType5 = nullptr;

    explicit RequirePersistentManagerAttribute(const engine::TypeInfo* type1 = nullptr,
                                               const engine::TypeInfo* type2 = nullptr,
                                               const engine::TypeInfo* type3 = nullptr,
                                               const engine::TypeInfo* type4 = nullptr,
                                               const engine::TypeInfo* type5 = nullptr)
        : requiredManagerType1(type1),
          requiredManagerType2(type2),
          requiredManagerType3(type3),
          requiredManagerType4(type4),
          requiredManagerType5(type5) {}
};

}  // namespace Quorvix::Framework
