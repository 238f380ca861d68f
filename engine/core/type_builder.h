// Describing a type's settings and callable methods; included by the .cpp that defines a type.
#pragma once

#include <string>
#include <type_traits>

#include "engine/core/component_hooks.h"
#include "engine/core/object.h"
#include "engine/core/type_info.h"
#include "engine/data/codec.h"

namespace engine {

// Fills in a TypeInfo while its type is being described. Calls change the info directly and return
// the builder, so they can be chained.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A per-object setting: its default is the member's default initialiser.
    template <class C, class V>
    TypeBuilder& Field(std::string name, V C::*member) {
        // C may be a base of T, because a pointer to an inherited member carries the class that
        // declares it.
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the described type");
        static_assert(HasCodec<V>, "no Codec for this setting's value type");
        FieldInfo field;
        field.name = std::move(name);
        field.kind = [] { return Codec<V>::Kind(); };
        // The object must be passed as the address of a T, since the cast from void* adjusts
        // nothing.
        field.read = [member](const Json& j, void* object, ReadContext& ctx) {
            Codec<V>::Read(j, static_cast<T*>(object)->*member, ctx);
        };
        field.write = [member](const void* object, WriteContext& ctx) -> Json {
            return Codec<V>::Write(static_cast<const T*>(object)->*member, ctx);
        };
        info_.fields_.push_back(std::move(field));
        return *this;
    }

    // A method that scene-wired events may call: void() or void(Arg) with a plain argument.
    template <class C>
    TypeBuilder& Method(std::string name, void (C::*method)()) {
        MethodInfo m;
        m.name = std::move(name);
        // A target of an unrelated class is passed over without an error.
        m.invoke = [method](Object& target, const Json&) {
            if (auto* t = dynamic_cast<C*>(&target)) (t->*method)();
        };
        info_.methods_.push_back(std::move(m));
        return *this;
    }
    template <class C, class A>
    TypeBuilder& Method(std::string name, void (C::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        // The argument is decoded anew on each call. Arg drops const and reference, so a method
        // taking const std::string& reads into a std::string, which must be default constructible.
        MethodInfo m;
        m.name = std::move(name);
        m.takesArgument = true;
        m.invoke = [method](Object& target, const Json& argument) {
            auto* t = dynamic_cast<C*>(&target);
            if (!t) return;
            Arg value{};
            // Plain values alone can be decoded here; a codec that asks for anything else throws
            // out of invoke before the method is called.
            struct NoRefs : ReadContext {
                void DeferReference(const Json&, const TypeInfo&, std::function<void(Object*)>) override {
                    throw DataError("references are not accepted as event arguments");
                }
                std::shared_ptr<Asset> LoadAsset(const Json&, const TypeInfo&) override {
                    throw DataError("assets are not accepted as event arguments");
                }
                std::shared_ptr<const Template> LoadTemplate(const Json&) override {
                    throw DataError("templates are not accepted as event arguments");
                }
            } ctx;
            Codec<Arg>::Read(argument, value, ctx);
            (t->*method)(value);
        };
        info_.methods_.push_back(std::move(m));
        return *this;
    }

    // Components of types with a lower order run their creation hooks first (default 0).
    TypeBuilder& CreationOrder(int order) {
        info_.creationOrder_ = order;
        // The flag tells an explicit 0 from no order at all, so a subclass can go back to 0 under
        // a base that set -10.
        info_.hasCreationOrder_ = true;
        return *this;
    }

private:
    TypeInfo& info_;
};

namespace detail {
template <class T>
concept HasSuper = requires {
    typename T::Super;
};

// Asking the base for its StaticType() registers it first if needed, so a base is described before
// its subclasses whatever the order of static initialisation. A type without Super has no base.
template <class T>
const TypeInfo* BaseTypeOf() {
    if constexpr (HasSuper<T>)
        return &T::Super::StaticType();
    else
        return nullptr;
}
}  // namespace detail

template <class T, class Describe>
const TypeInfo& TypeRegistry::Define(std::string name, const TypeInfo* base, Describe&& describe) {
    auto info = std::make_unique<TypeInfo>(std::move(name), base);
    info->cppType_ = &typeid(T);
    if constexpr (std::is_base_of_v<Component, T>) info->hooks_ = detail::HookProbe<T>::Mask();
    // Types that fail this test keep an empty factory: IsAbstract() is then true and Create()
    // returns null.
    if constexpr (std::is_base_of_v<Object, T> && !std::is_abstract_v<T> &&
                  std::is_default_constructible_v<T>) {
        info->factory_ = [] { return std::static_pointer_cast<Object>(std::make_shared<T>()); };
    }
    TypeBuilder<T> builder(*info);
    describe(builder);
    // Taken before the move empties info. The description itself stays at the same address, so
    // references to it remain valid.
    TypeInfo* raw = info.get();
    owned_.push_back(std::move(info));
    Add(raw);
    return *raw;
}

}  // namespace engine
