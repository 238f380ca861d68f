// How each kind of setting is read from and written to JSON.
//
// Readers are strict: a value of the wrong kind raises a DataError that names what was expected,
// and the loader adds the file, object path and field. Add a Codec specialisation to make a new
// value type usable as a setting; enumerations need only ENGINE_ENUM_NAMES.
#pragma once

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/data/data_error.h"
#include "engine/data/read_context.h"

namespace engine {

// Forward declarations are enough here, but a T used in the asset codec below must be a complete
// type where that codec is chosen, because std::is_base_of_v needs its definition.
class Asset;
class Template;

// Names of an enumeration's values, for data files: specialise through ENGINE_ENUM_NAMES.
template <class E>
struct EnumNames;

std::string JsonKindName(const Json& value);
// A short one-line text of a value for messages (nested parts and long texts cut with "...").
std::string ShortDump(const Json& value, size_t maxChars = 40);
// Being [[noreturn]] lets a function that returns a value, such as ReadFloats, end in this call
// without a return statement.
[[noreturn]] void ThrowWrongKind(const char* expected, const Json& got);
// A number that fits a float; throws DataError for values out of its range.
float ReadFiniteFloat(const Json& j);
// Reads the settings present in `object` into `target` (of registered `type`); other settings keep
// their values. Unknown names are errors when `strict`, and skipped otherwise.
void ReadFieldsInto(const Json& object, void* target, const TypeInfo& type, ReadContext& ctx,
                    bool strict = true);
// Writes every setting of `target`, in declaration order (base type first).
Json WriteFieldsOf(const void* target, const TypeInfo& type, WriteContext& ctx);

// The second parameter is there for std::enable_if_t: specialisations for whole families of types,
// such as integers or enumerations, become void there when T fits and drop out otherwise. The
// primary template has no definition, so using a type without a codec fails to compile.
template <class T, class Enable = void>
struct Codec;

// True when the three calls are declared with usable types. Function bodies are not looked at, so
// for a list or map the element's codec is needed later, when Read or Write is compiled.
template <class T>
concept HasCodec = requires(const Json& j, T& v, ReadContext& r, WriteContext& w) {
    Codec<T>::Read(j, v, r);
    { Codec<T>::Write(v, w) } -> std::convertible_to<Json>;
    { Codec<T>::Kind() } -> std::convertible_to<std::string>;
};

template <>
struct Codec<bool> {
    static void Read(const Json& j, bool& v, ReadContext&) {
        // Numbers are not converted: 0 and 1 are refused like any other wrong kind.
        if (!j.is_boolean()) ThrowWrongKind("true or false", j);
        v = j.get<bool>();
    }
    static Json Write(bool v, WriteContext&) { return v; }
    static std::string Kind() { return "boolean"; }
};

// Accepts JSON integers and also floats without a fraction, so 3.0 reads as 3. The range is tested
// before each cast, because a narrowing cast would change the value silently: for an 8-bit
// unsigned T, 255 passes and 256 throws.
template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const Json& j, T& v, ReadContext&) {
        if (j.is_number_integer() || j.is_number_unsigned()) {
            // The JSON library counts unsigned numbers as integers too, so they are split off
            // first. Read as long long, those above its maximum would turn negative.
            if (j.is_number_unsigned()) {
                auto u = j.get<unsigned long long>();
                if (u > static_cast<unsigned long long>(std::numeric_limits<T>::max()))
                    throw DataError("the number " + j.dump() + " is out of range");
                v = static_cast<T>(u);
                return;
            }
            auto i = j.get<long long>();
            // The two bounds are compared in different types. The lower one is signed, so -1 is
            // refused for an unsigned T, whose minimum is 0. The upper one is unsigned, to hold
            // the maximum of a 64-bit unsigned T, and needs the i > 0 guard because a negative i
            // would turn into a huge number there.
            if (i < static_cast<long long>(std::numeric_limits<T>::min()) ||
                (i > 0 && static_cast<unsigned long long>(i) >
                              static_cast<unsigned long long>(std::numeric_limits<T>::max())))
                throw DataError("the number " + j.dump() + " is out of range");
            v = static_cast<T>(i);
            return;
        }
        if (j.is_number_float()) {
            double d = j.get<double>();
            // The upper bound is exclusive: max() of 64-bit types rounds up to a double out of range.
            if (std::isfinite(d) && std::floor(d) == d &&
                d >= static_cast<double>(std::numeric_limits<T>::min()) &&
                d < static_cast<double>(std::numeric_limits<T>::max()) + 1.0) {
                // For an 8-bit unsigned T the bound is 255 + 1, so 255.0 gets here and 256.0 does
                // not. For a signed 64-bit T the maximum rounds to 2^63 and adding 1 is lost in
                // rounding, so the exclusive test still refuses 2^63.
                v = static_cast<T>(d);
                return;
            }
            throw DataError("expected a whole number, got " + ShortDump(j));
        }
        ThrowWrongKind("a whole number", j);
    }
    static Json Write(T v, WriteContext&) { return v; }
    static std::string Kind() { return "whole number"; }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const Json& j, T& v, ReadContext&) {
        if (!j.is_number()) ThrowWrongKind("a number", j);
        // A float needs the range check because the JSON number is held as a double.
        if constexpr (std::is_same_v<T, float>)
            v = ReadFiniteFloat(j);
        else
            v = j.get<T>();
    }
    // JSON has no form for infinity or NaN, so such values are written as null.
    static Json Write(T v, WriteContext&) { return std::isfinite(v) ? Json(v) : Json(nullptr); }
    static std::string Kind() { return "number"; }
};

template <>
struct Codec<std::string> {
    static void Read(const Json& j, std::string& v, ReadContext&) {
        if (!j.is_string()) ThrowWrongKind("a text", j);
        v = j.get<std::string>();
    }
    static Json Write(const std::string& v, WriteContext&) { return v; }
    static std::string Kind() { return "text"; }
};

namespace detail {
// Shared by the vector codecs. A list must hold exactly N numbers, while an object may name some
// of the components. Those left out become 0 and do not keep the target's earlier value: {"y": 2}
// read as a Vec3 gives (0, 2, 0). Passing null for names allows the list form alone.
template <int N>
std::array<float, N> ReadFloats(const Json& j, const char* expected, const char* const* names) {
    std::array<float, N> out{};
    if (j.is_array()) {
        if (j.size() != N) ThrowWrongKind(expected, j);
        for (int i = 0; i < N; ++i) {
            if (!j[i].is_number()) ThrowWrongKind(expected, j);
            out[i] = ReadFiniteFloat(j[i]);
        }
        return out;
    }
    if (j.is_object() && names) {
        // Keys are checked before values are read, so a misspelt component raises an error instead
        // of quietly leaving a 0.
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (int i = 0; i < N; ++i) known = known || it.key() == names[i];
            if (!known) throw DataError("unknown component '" + it.key() + "' (expected " + expected + ")");
        }
        for (int i = 0; i < N; ++i) {
            auto it = j.find(names[i]);
            if (it == j.end()) continue;
            if (!it->is_number()) ThrowWrongKind(expected, j);
            out[i] = ReadFiniteFloat(*it);
        }
        return out;
    }
    ThrowWrongKind(expected, j);
}
}  // namespace detail

template <>
struct Codec<Vec2> {
    static void Read(const Json& j, Vec2& v, ReadContext&) {
        // ReadFloats indexes this table up to N - 1, so it needs as many entries as the template
        // argument below, in the order of the list form.
        static const char* const names[] = {"x", "y"};
        auto f = detail::ReadFloats<2>(j, "[x, y]", names);
        v = Vec2(f[0], f[1]);
    }
    static Json Write(const Vec2& v, WriteContext&) { return Json::array({v.x, v.y}); }
    static std::string Kind() { return "[x, y]"; }
};

template <>
struct Codec<Vec3> {
    static void Read(const Json& j, Vec3& v, ReadContext&) {
        static const char* const names[] = {"x", "y", "z"};
        auto f = detail::ReadFloats<3>(j, "[x, y, z]", names);
        v = Vec3(f[0], f[1], f[2]);
    }
    static Json Write(const Vec3& v, WriteContext&) { return Json::array({v.x, v.y, v.z}); }
    static std::string Kind() { return "[x, y, z]"; }
};

template <>
struct Codec<Vec4> {
    static void Read(const Json& j, Vec4& v, ReadContext&) {
        // The order here puts w last, which the quaternion reader relies on when it goes through
        // this codec.
        static const char* const names[] = {"x", "y", "z", "w"};
        auto f = detail::ReadFloats<4>(j, "[x, y, z, w]", names);
        v = Vec4(f[0], f[1], f[2], f[3]);
    }
    static Json Write(const Vec4& v, WriteContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
    static std::string Kind() { return "[x, y, z, w]"; }
};

// Rotations: Euler degrees [x, y, z] or a quaternion [x, y, z, w].
template <>
struct Codec<Quat> {
    static void Read(const Json& j, Quat& v, ReadContext&);
    // Writing four numbers makes Read take its quaternion branch, so a written rotation does not
    // pass through Euler angles.
    static Json Write(const Quat& v, WriteContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
    static std::string Kind() { return "Euler degrees [x, y, z] or quaternion [x, y, z, w]"; }
};

// Colours: [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA".
template <>
struct Codec<Color> {
    static void Read(const Json& j, Color& v, ReadContext&);
    // Four numbers are written even if the colour came from hex text, which keeps alpha and avoids
    // rounding to steps of 1/255.
    static Json Write(const Color& v, WriteContext&) { return Json::array({v.r, v.g, v.b, v.a}); }
    static std::string Kind() { return "colour [r, g, b, a] or \"#RRGGBBAA\""; }
};

template <class T>
struct Codec<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& v, ReadContext& ctx) {
        if (!j.is_array()) ThrowWrongKind("a list", j);
        // References resolve later into the elements, so the storage must not move afterwards.
        v.clear();
        // All elements are created with default values before the first is read, so T must be
        // default constructible. The earlier contents are replaced, not merged.
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                Codec<T>::Read(j[i], v[i], ctx);
            } catch (const DataError& e) {
                // Items count from 0, so "item 2" is the third. Exceptions of the JSON library
                // pass through without an index and are converted in ReadFieldsInto.
                throw DataError("item " + std::to_string(i) + ": " + e.what());
            }
        }
    }
    static Json Write(const std::vector<T>& v, WriteContext& ctx) {
        Json out = Json::array();
        for (const auto& item : v) out.push_back(Codec<T>::Write(item, ctx));
        return out;
    }
    static std::string Kind() { return "list of " + Codec<T>::Kind(); }
};

template <class T>
struct Codec<std::map<std::string, T>> {
    static void Read(const Json& j, std::map<std::string, T>& v, ReadContext& ctx) {
        if (!j.is_object()) ThrowWrongKind("an object", j);
        v.clear();
        // v[it.key()] creates a default value and then fills it in place. Adding later keys to a
        // std::map does not move existing elements, so an address kept by a deferred reference
        // stays valid.
        for (auto it = j.begin(); it != j.end(); ++it) Codec<T>::Read(it.value(), v[it.key()], ctx);
    }
    static Json Write(const std::map<std::string, T>& v, WriteContext& ctx) {
        Json out = Json::object();
        for (const auto& [k, item] : v) out[k] = Codec<T>::Write(item, ctx);
        return out;
    }
    static std::string Kind() { return "map of " + Codec<T>::Kind(); }
};

// Covers enumerations through their EnumNames table. Both names and numbers are accepted, but a
// number must equal a listed value, so the result is one of the table's entries.
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const Json& j, E& v, ReadContext&) {
        const auto& values = EnumNames<E>::Values();
        if (j.is_string()) {
            // Names must match exactly, including case. Two names may share a value, in which case
            // both can be read.
            for (const auto& [value, name] : values)
                if (name == j.get<std::string>()) {
                    v = value;
                    return;
                }
            throw DataError("unknown value " + ShortDump(j) + " (expected one of " + Names() + ")");
        }
        if (j.is_number_integer()) {
            auto i = j.get<long long>();
            for (const auto& [value, name] : values)
                if (static_cast<long long>(value) == i) {
                    v = value;
                    return;
                }
            throw DataError("unknown value " + ShortDump(j) + " (expected one of " + Names() + ")");
        }
        ThrowWrongKind("a name", j);
    }
    static Json Write(E v, WriteContext&) {
        // The first entry with this value gives the name, so with two names for one value the
        // earlier is written. A value absent from the table falls through to its number.
        for (const auto& [value, name] : EnumNames<E>::Values())
            if (value == v) return name;
        return static_cast<long long>(v);
    }
    static std::string Kind() { return "one of " + Names(); }
    static std::string Names() {
        std::string out;
        for (const auto& [value, name] : EnumNames<E>::Values()) out += (out.empty() ? "" : ", ") + name;
        return out;
    }
};

template <class T>
struct Codec<Ref<T>> {
    static void Read(const Json& j, Ref<T>& v, ReadContext& ctx) {
        // Cleared before anything else, so a null in the file removes a reference the object had
        // by default.
        v.Reset();
        if (j.is_null()) return;
        // The target may not exist yet, so the context receives a callback holding the address of
        // v. The Ref must therefore stay where it is, and alive, until the context has run that
        // callback; moving the object that owns it in between would leave the pointer dangling.
        Ref<T>* slot = &v;
        ctx.DeferReference(j, T::StaticType(), [slot](Object* target) { slot->Reset(Cast<T>(target)); });
    }
    static Json Write(const Ref<T>& v, WriteContext& ctx) { return ctx.Reference(v.get()); }
    static std::string Kind() { return "reference to " + T::StaticType().Name(); }
};

// Data assets by path, shared (one copy per path).
template <class T>
struct Codec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static void Read(const Json& j, std::shared_ptr<T>& v, ReadContext& ctx) {
        v.reset();
        // Null and an empty text both mean no asset, and the context is not asked to load
        // anything.
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return;
        auto asset = ctx.LoadAsset(j, T::StaticType());
        // The expected type passed to LoadAsset is not enough, as a context may ignore it;
        // AssetReadContext does. This cast decides: an asset of an unrelated type leaves v empty
        // and raises the error below.
        v = std::dynamic_pointer_cast<T>(asset);
        if (!v) throw DataError("the asset " + ShortDump(j) + " is not a " + T::StaticType().Name());
    }
    static Json Write(const std::shared_ptr<T>& v, WriteContext& ctx) { return ctx.AssetReference(v); }
    static std::string Kind() { return "path of a " + T::StaticType().Name() + " asset"; }
};

template <>
struct Codec<std::shared_ptr<const Template>> {
    static void Read(const Json& j, std::shared_ptr<const Template>& v, ReadContext& ctx) {
        v.reset();
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return;
        // No cast is needed as with assets, since the context already returns the one template
        // type.
        v = ctx.LoadTemplate(j);
    }
    static Json Write(const std::shared_ptr<const Template>& v, WriteContext& ctx) {
        return ctx.TemplateReference(v);
    }
    static std::string Kind() { return "path of a template"; }
};

// Plain records registered with ENGINE_RECORD: a JSON object whose present fields overwrite.
template <class T>
concept RecordType = requires {
    T::StaticType();
}
&&!std::is_base_of_v<Object, T>;

// Chosen for types that have a StaticType but do not derive from Object. It calls ReadFieldsInto,
// whose fields may be records again, so nesting needs no extra code.
template <RecordType T>
struct Codec<T> {
    static void Read(const Json& j, T& v, ReadContext& ctx) {
        if (!j.is_object()) ThrowWrongKind("an object", j);
        // Fields missing from the JSON keep what v holds. For a record directly inside an object
        // that is its current value; for one in a list or map it is the record's default, because
        // those codecs build new elements first. Unknown names throw, as strict is left at its
        // default.
        ReadFieldsInto(j, &v, T::StaticType(), ctx);
    }
    static Json Write(const T& v, WriteContext& ctx) { return WriteFieldsOf(&v, T::StaticType(), ctx); }
    static std::string Kind() { return T::StaticType().Name(); }
};

}  // namespace engine

// Gives an enumeration's value names to data files:
//   ENGINE_ENUM_NAMES(Colors, {{Colors::Red, "Red"}, {Colors::Blue, "Blue"}})
#define ENGINE_ENUM_NAMES(Enum, ...)                                                     \
    template <>                                                                          \
    struct engine::EnumNames<Enum> {                                                     \
        static const std::vector<std::pair<Enum, std::string>>& Values() {               \
            static const std::vector<std::pair<Enum, std::string>> values = __VA_ARGS__; \
            return values;                                                               \
        }                                                                                \
    }
