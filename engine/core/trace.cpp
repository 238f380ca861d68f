#include "engine/core/trace.h"

#include <cmath>
#include <string_view>

#include "engine/core/time.h"

namespace engine {

namespace {

// Names made of these characters need no escaping in JSON.
bool IsPlainName(std::string_view name) {
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return !name.empty();
}

bool IsLineKey(std::string_view key) {
    return key == "frame" || key == "time" || key == "event";
}

}  // namespace

double Trace::RoundedTime() const {
    // Rounded so that traces compare equal across builds with different float code paths.
    return std::round(time_.time * 1e6) / 1e6;
}

Json Trace::MakeLine(const std::string& kind, const Json& fields) const {
    Json line = Json::object();
    line["frame"] = time_.frameCount;
    line["time"] = RoundedTime();
    line["event"] = kind;
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    return line;
}

bool Trace::WriteDirect(const std::string& kind, const Json& fields) {
    // The line is written piece by piece, as the whole object would dump, without copying the
    // fields into a fresh object first (most frames write a line or two).
    if (!IsPlainName(kind) || !(fields.is_object() || fields.is_null())) return false;
    for (auto it = fields.begin(); fields.is_object() && it != fields.end(); ++it)
        if (!IsPlainName(it.key()) || IsLineKey(it.key())) return false;
    std::string& line = line_;
    line.clear();
    using Serializer = nlohmann::detail::serializer<Json>;
    Serializer serializer(nlohmann::detail::output_adapter<char, std::string>(line), ' ',
                          Json::error_handler_t::replace);
    line += "{\"frame\":";
    line += std::to_string(time_.frameCount);
    line += ",\"time\":";
    serializer.dump(Json(RoundedTime()), false, false, 0);
    line += ",\"event\":\"";
    line += kind;
    line += '"';
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            line += ",\"";
            line += it.key();
            line += "\":";
            serializer.dump(it.value(), false, false, 0);
        }
    line += "}\n";
    out_->write(line.data(), static_cast<std::streamsize>(line.size()));
    return true;
}

void Trace::Write(const std::string& kind, Json fields) {
    if (!Enabled()) return;
    if (out_ && !WriteDirect(kind, fields))
        (*out_) << MakeLine(kind, fields).dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    if (callback_) callback_(MakeLine(kind, fields));
}

}  // namespace engine
