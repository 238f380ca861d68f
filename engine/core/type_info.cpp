/*
 * Answers questions about a type by following the base links up from it. Lookups of creation
 * order, fields and methods stop at the nearest answer, so a subclass's entry hides a base's entry
 * of the same name. The registry owns the descriptions and finds them by name.
 */
#include "engine/core/type_info.h"

#include "engine/core/object.h"

namespace engine {

bool TypeInfo::IsSubclassOf(const TypeInfo& other) const {
    for (const TypeInfo* t = base_; t; t = t->base_)
        if (t == &other) return true;
    return false;
}

int TypeInfo::CreationOrder() const {
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t->hasCreationOrder_) return t->creationOrder_;
    return 0;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    // Collected from the subclass up, then read backwards so that base settings come first.
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base_) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& f : (*it)->fields_) out.push_back(&f);
    return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& f : t->fields_)
            if (f.name == name) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& m : t->methods_)
            if (m.name == name) return &m;
    return nullptr;
}

TypeRegistry& TypeRegistry::Instance() {
    // Made on first use, so registrations from other files' static initialisers find it ready.
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Add(TypeInfo* type) {
    // A later type of the same name takes over the lookup, while All() lists both.
    byName_[type->Name()] = type;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (const auto& t : owned_) out.push_back(t.get());
    return out;
}

}  // namespace engine
