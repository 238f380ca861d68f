/*
 * Moves registered fields between objects and JSON, and builds the short value texts used in error
 * messages. ReadFieldsInto passes each JSON value to the read function of its field, which for a
 * nested record leads back into ReadFieldsInto; WriteFieldsOf goes the other way. Errors grow on
 * the way out, as each level puts its field name in front and throws again. A read that fails
 * midway leaves the fields before it already changed in the target.
 */
#include "engine/data/codec.h"

#include <cctype>

#include "engine/data/json_text.h"

namespace engine {

std::string JsonKindName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a text";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unknown value";
    }
}

namespace {
// Appends a shortened text form of `value`; nesting below `depth` levels is shown as "...", so a
// hostile file cannot make this recurse deeply or print megabytes.
void AppendShort(const Json& value, int depth, std::string& out, size_t limit) {
    // The limit is tested between pieces, so one long text can overshoot it; ShortDump makes the
    // final cut.
    if (out.size() > limit) return;
    if (value.is_array() || value.is_object()) {
        bool isArray = value.is_array();
        out += isArray ? '[' : '{';
        // ShortDump starts at depth 3, so [[[[1]]]] comes out as [[[[...]]]]. Empty containers are
        // shown as they are at any depth.
        if (depth <= 0 && !value.empty()) {
            out += "...";
        } else {
            bool first = true;
            for (auto it = value.begin(); it != value.end() && out.size() <= limit; ++it) {
                if (!first) out += ", ";
                first = false;
                if (!isArray)
                    out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace) + ": ";
                AppendShort(it.value(), depth - 1, out, limit);
            }
        }
        out += isArray ? ']' : '}';
        return;
    }
    // By default dump throws on invalid UTF-8; replacing the bad bytes keeps the original error
    // from being lost while its message is built.
    out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
}
}  // namespace

std::string ShortDump(const Json& value, size_t maxChars) {
    std::string out;
    AppendShort(value, 3, out, maxChars);
    // With a limit of 40, a longer text keeps 37 characters plus the three dots.
    if (out.size() > maxChars) out = out.substr(0, maxChars > 3 ? maxChars - 3 : 0) + "...";
    return out;
}

void ThrowWrongKind(const char* expected, const Json& got) {
    throw DataError(std::string("expected ") + expected + ", got " + JsonKindName(got) + " " +
                    ShortDump(got));
}

float ReadFiniteFloat(const Json& j) {
    double d = j.get<double>();
    // The range is tested on the double, since converting a value outside the range of float is
    // undefined. 3e38 passes and 1e39 is refused.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        throw DataError("the number " + ShortDump(j) + " is out of range");
    return static_cast<float>(d);
}

void ReadFieldsInto(const Json& object, void* target, const TypeInfo& type, ReadContext& ctx, bool strict) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const FieldInfo* field = type.FindField(it.key());
        if (!field) {
            if (!strict) continue;
            std::string known;
            for (const FieldInfo* f : type.AllFields()) known += (known.empty() ? "" : ", ") + f->name;
            throw DataError("unknown field '" + EscapeForMessage(it.key(), 120) + "' of " + type.Name() +
                            (known.empty() ? " (it has no settings)" : " (known: " + known + ")"));
        }
        try {
            field->read(it.value(), target, ctx);
        } catch (const DataError& e) {
            // A bad "x" inside the field "pos" is reported as "field 'pos': field 'x': ...".
            throw DataError("field '" + field->name + "': " + e.what());
        } catch (const Json::exception& e) {
            // Errors of the JSON library become DataError here, so the levels above can add their
            // own field names.
            throw DataError("field '" + field->name + "': " + EscapeForMessage(e.what()));
        }
    }
}

Json WriteFieldsOf(const void* target, const TypeInfo& type, WriteContext& ctx) {
    Json out = Json::object();
    for (const FieldInfo* f : type.AllFields()) out[f->name] = f->write(target, ctx);
    return out;
}

void Codec<Quat>::Read(const Json& j, Quat& v, ReadContext& ctx) {
    if (j.is_array() && j.size() == 3) {
        Vec3 e;
        Codec<Vec3>::Read(j, e, ctx);
        v = EulerDegrees(e);
        return;
    }
    if (j.is_array() && j.size() == 4) {
        Vec4 q;
        Codec<Vec4>::Read(j, q, ctx);
        // The Quat constructor takes w first, while the file stores it last.
        Quat r(q.w, q.x, q.y, q.z);
        float len = glm::length(r);
        // The length is a divisor below, so a near-zero one is refused. Others are scaled to unit
        // length: [0, 0, 0, 2] becomes [0, 0, 0, 1].
        if (!(len > 1e-6f)) throw DataError("a rotation quaternion must not be zero");
        v = r / len;
        return;
    }
    ThrowWrongKind("Euler degrees [x, y, z] or a quaternion [x, y, z, w]", j);
}

void Codec<Color>::Read(const Json& j, Color& v, ReadContext&) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Reads the two hex digits at i and i + 1 as a value from 0 to 1: "80" is 8 * 16 + 0 =
        // 128, and 128 / 255 is about 0.502.
        auto hex = [&](size_t i) -> float {
            auto digit = [&](char c) -> int {
                if (c >= '0' && c <= '9') return c - '0';
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                if (c >= 'a' && c <= 'f') return c - 'a' + 10;
                throw DataError("bad colour \"" + s + "\" (expected #RRGGBB or #RRGGBBAA)");
            };
            return static_cast<float>(digit(s[i]) * 16 + digit(s[i + 1])) / 255.0f;
        };
        // The size must be checked before hex runs, as it indexes the text without a bounds test.
        // Seven characters means no alpha, nine includes it.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            throw DataError("bad colour \"" + s + "\" (expected #RRGGBB or #RRGGBBAA)");
        v = Color(hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f);
        return;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so a list of three numbers is opaque. Components are not clamped, so
        // values above 1 are kept.
        float c[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) ThrowWrongKind("a colour [r, g, b, a]", j);
            c[i] = ReadFiniteFloat(j[i]);
        }
        v = Color(c[0], c[1], c[2], c[3]);
        return;
    }
    ThrowWrongKind("a colour [r, g, b, a] or \"#RRGGBBAA\"", j);
}

}  // namespace engine
