// Run-time type descriptions: name, base type, factory, creation order and per-object settings.
//
// Every component, data asset and plain record registers once with ENGINE_DEFINE_TYPE. That one
// description drives the typed lookups (exact class versus subclass at any depth), loading data
// files, copying objects and templates, and the edit-time checks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine {

// Ordered, so records and files keep the declaration order of their fields.
using Json = nlohmann::ordered_json;

class Object;
class ReadContext;
class WriteContext;
template <class T>
class TypeBuilder;
namespace detail {
template <class T>
struct HookProbe;
}  // namespace detail

// One per-object setting: how it is read from and written to a data file.
struct FieldInfo {
    std::string name;
    // A short human description of the value ("number", "list of reference to Transform"). Made on
    // demand: a type whose settings refer to the type itself is still being described at registration.
    std::function<std::string()> kind;
    std::function<void(const Json&, void* object, ReadContext&)> read;
    std::function<Json(const void* object, WriteContext&)> write;
};

// A method without arguments (or with one plain argument) that scene-wired events can call.
struct MethodInfo {
    std::string name;
    std::function<void(Object&, const Json& argument)> invoke;
    bool takesArgument = false;
};

class TypeInfo {
public:
    TypeInfo(std::string name, const TypeInfo* base) : name_(std::move(name)), base_(base) {}

    const std::string& Name() const { return name_; }
    const TypeInfo* Base() const { return base_; }
    bool IsAbstract() const { return !factory_; }

    // True when this type derives from `other` at any depth; a type does not derive from itself.
    bool IsSubclassOf(const TypeInfo& other) const;
    // True when this type is `other` or derives from it.
    bool Is(const TypeInfo& other) const { return this == &other || IsSubclassOf(other); }

    // Lower values run their creation hooks first; inherited unless a subclass sets its own.
    int CreationOrder() const;

    // Settings of this type and of its bases, base first, in declaration order.
    std::vector<const FieldInfo*> AllFields() const;
    const FieldInfo* FindField(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name) const;
    const std::vector<FieldInfo>& OwnFields() const { return fields_; }

    std::shared_ptr<Object> Create() const { return factory_ ? factory_() : nullptr; }

    // The hooks (ComponentHook bits) the component type overrides; every bit for other types.
    uint32_t OverriddenHooks() const { return hooks_; }
    // The C++ class this description was registered for.
    const std::type_info& CppType() const { return *cppType_; }

private:
    template <class T>
    friend class TypeBuilder;
    friend class TypeRegistry;

    std::string name_;
    const TypeInfo* base_;
    std::function<std::shared_ptr<Object>()> factory_;
    std::function<void*()> recordFactory_;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
    int creationOrder_ = 0;
    bool hasCreationOrder_ = false;
    uint32_t hooks_ = ~0u;
    const std::type_info* cppType_ = &typeid(void);
};

// The process-wide table of registered types, filled during static initialisation.
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    const TypeInfo* Find(std::string_view name) const;
    std::vector<const TypeInfo*> All() const;

    template <class T, class Describe>
    const TypeInfo& Define(std::string name, const TypeInfo* base, Describe&& describe);

private:
    void Add(TypeInfo* type);
    std::vector<std::unique_ptr<TypeInfo>> owned_;
    // Looked up by a view of the name, without making a string of it.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, TypeInfo*, NameHash, std::equal_to<>> byName_;
};

namespace detail {
struct AutoRegister {
    explicit AutoRegister(const TypeInfo& (*get)()) { get(); }
};
}  // namespace detail

}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)

// Declares the type description of a class derived from engine::Object. Leaves access public.
#define ENGINE_OBJECT(Class, BaseClass)                       \
public:                                                       \
    using Super = BaseClass;                                  \
    static const ::engine::TypeInfo& StaticType();            \
    const ::engine::TypeInfo& GetType() const override {      \
        return StaticType();                                  \
    }                                                         \
    static void Describe(::engine::TypeBuilder<Class>& type); \
    template <class>                                          \
    friend struct ::engine::detail::HookProbe;                \
                                                              \
public:

// Declares the type description of a plain record (no base, no identity). Leaves access public.
#define ENGINE_RECORD(Class)                                  \
public:                                                       \
    static const ::engine::TypeInfo& StaticType();            \
    static void Describe(::engine::TypeBuilder<Class>& type); \
                                                              \
public:

// Defines the type description; the braces that follow are the body of Describe(type).
#define ENGINE_DEFINE_TYPE(Class, Name)                                                           \
    const ::engine::TypeInfo& Class::StaticType() {                                               \
        static const ::engine::TypeInfo& info = ::engine::TypeRegistry::Instance().Define<Class>( \
            Name, ::engine::detail::BaseTypeOf<Class>(),                                          \
            [](::engine::TypeBuilder<Class>& b) { Class::Describe(b); });                         \
        return info;                                                                              \
    }                                                                                             \
    static const ::engine::detail::AutoRegister ENGINE_CONCAT(engineAutoRegister_,                \
                                                              __COUNTER__){&Class::StaticType};   \
    void Class::Describe([[maybe_unused]] ::engine::TypeBuilder<Class>& type)
