#include "engine/core/trace.h"

#include <cmath>

#include "engine/core/time.h"

namespace engine {

void Trace::Write(const std::string& kind, Json fields) {
    if (!Enabled()) return;
    Json line = Json::object();
    line["frame"] = time_.frameCount;
    // Rounded so that traces compare equal across builds with different float code paths.
    line["time"] = std::round(time_.time * 1e6) / 1e6;
    line["event"] = kind;
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    if (out_) (*out_) << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    if (callback_) callback_(line);
}

}  // namespace engine
