// The run trace: one JSON object per line, {"frame": N, "time": S, "event": KIND, ...}.
//
// Every kind is documented in docs/trace.md and never renamed once shipped.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/type_info.h"

namespace engine {

struct Time;

class Trace {
public:
    explicit Trace(const Time& time) : time_(time) {}

    bool Enabled() const { return out_ != nullptr || callback_ != nullptr; }
    // Writes to the stream (not owned); null stops writing.
    void SetStream(std::ostream* out) { out_ = out; }
    // Hands every line's object to a callback as well (tests).
    void SetCallback(std::function<void(const Json&)> callback) { callback_ = std::move(callback); }

    // Writes one line of `kind` with extra fields; cheap when the trace is off.
    void Write(const std::string& kind, Json fields = Json::object());

private:
    double RoundedTime() const;
    Json MakeLine(const std::string& kind, const Json& fields) const;
    // Writes the line to the stream without building it as an object first; false when the
    // kind or a field's name needs the general path.
    bool WriteDirect(const std::string& kind, const Json& fields);

    const Time& time_;
    std::string line_;  // kept between lines, so that writing one allocates nothing
    std::ostream* out_ = nullptr;
    std::function<void(const Json&)> callback_;
};

}  // namespace engine
