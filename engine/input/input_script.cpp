/*
 * Converts scripted input between JSON and a frame-ordered event list, rejecting a bad script as a
 * whole rather than dropping single events. Parse first reads each list entry on its own, then
 * sorts by frame, and last replays the sorted list to check that downs and ups pair up. The
 * helpers report problems by throwing EventError, which Parse catches and turns into `error`, so
 * callers see just nullopt and a message. ToJson goes the other way through the same name table.
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/data/json_text.h"

namespace engine {

namespace {

using Type = InputScriptEvent::Type;

// The single table for both directions: ReadEvent looks types up by name, ToJson searches it by
// value. A new Type needs an entry here, or ToJson writes an event without "type", which ReadEvent
// refuses.
const std::map<std::string, Type>& TypeNames() {
    static const std::map<std::string, Type> names = {
        {"down", Type::Down},
        {"move", Type::Move},
        {"up", Type::Up},
        {"cancel", Type::Cancel},
        {"keydown", Type::KeyDown},
        {"keyup", Type::KeyUp},
        {"quit", Type::Quit},
        {"device_lost", Type::DeviceLost},
        {"device_regained", Type::DeviceRegained},
    };
    return names;
}

std::string KnownTypes() {
    std::string out;
    for (const auto& [name, type] : TypeNames()) out += (out.empty() ? "" : ", ") + name;
    return out;
}

// Fields each type accepts besides "frame" and "type".
std::set<std::string> AllowedFields(Type type) {
    switch (type) {
        case Type::Down:
        case Type::Move:
            return {"x", "y", "finger"};
        case Type::Up:
        case Type::Cancel:
            return {"x", "y", "finger"};
        case Type::KeyDown:
        case Type::KeyUp:
            return {"key"};
        case Type::DeviceLost:
        case Type::DeviceRegained:
            return {"device"};
        case Type::Quit:
            return {};
    }
    return {};
}

// Thrown by the readers and CheckSequence, and caught in Parse. Messages from ReadEvent lack the
// event's index, which Parse puts in front; those from CheckSequence already carry it.
struct EventError {
    std::string message;
};

float ReadCoordinate(const Json& event, const char* name) {
    auto it = event.find(name);
    if (it == event.end()) throw EventError{std::string("needs \"") + name + "\""};
    if (!it->is_number()) throw EventError{std::string("\"") + name + "\" must be a number"};
    double v = it->get<double>();
    // Tested as a double, before narrowing, so the result is finite and within 10,000,000 either
    // way. Negative positions and ones beyond the screen pass.
    if (!std::isfinite(v) || std::fabs(v) > 1e7)
        throw EventError{std::string("\"") + name + "\" is out of range"};
    return static_cast<float>(v);
}

std::string ReadName(const Json& event, const char* name) {
    auto it = event.find(name);
    if (it == event.end() || !it->is_string() || it->get<std::string>().empty())
        throw EventError{std::string("needs \"") + name + "\" as a non-empty text"};
    return it->get<std::string>();
}

InputScriptEvent ReadEvent(const Json& j) {
    if (!j.is_object()) throw EventError{"must be an object"};
    InputScriptEvent e;
    auto frame = j.find("frame");
    if (frame == j.end()) throw EventError{"needs \"frame\""};
    // A number written as 30.0 is stored as floating point and is refused here, even though its
    // value is whole.
    if (!frame->is_number_integer() && !frame->is_number_unsigned())
        throw EventError{"\"frame\" must be a whole number"};
    // Frames past a trillion (half a millennium at 60 Hz) are a typo, and would overflow run lengths.
    if (frame->is_number_unsigned() && frame->get<uint64_t>() > 1000000000000ull)
        throw EventError{"\"frame\" is out of range"};
    // The cap above keeps a huge unsigned value from wrapping in this conversion. Negative numbers
    // are stored as signed, so they skip the cap and are caught by the next test.
    e.frame = frame->get<int64_t>();
    if (e.frame < 1) throw EventError{"\"frame\" must be 1 or more (the first frame is 1)"};

    auto type = j.find("type");
    if (type == j.end() || !type->is_string()) throw EventError{"needs \"type\" as a text"};
    auto known = TypeNames().find(type->get<std::string>());
    if (known == TypeNames().end())
        throw EventError{"unknown type " + type->dump() + " (expected one of " + KnownTypes() + ")"};
    e.type = known->second;

    // The type must be known before fields can be judged. A stray "x" on a "keydown" is an error,
    // not ignored, so misspelled optional fields such as "fingr" surface too.
    std::set<std::string> allowed = AllowedFields(e.type);
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "frame" && it.key() != "type" && !allowed.count(it.key()))
            throw EventError{"unknown field \"" + EscapeForMessage(it.key()) + "\" for type \"" +
                             known->first + "\""};

    if (auto finger = j.find("finger"); finger != j.end()) {
        if (!finger->is_number_integer() || finger->get<int64_t>() < 0 || finger->get<int64_t>() > 9)
            throw EventError{"\"finger\" must be a whole number from 0 to 9"};
        e.finger = finger->get<int>();
    }
    switch (e.type) {
        case Type::Down:
        case Type::Move:
            e.position = Vec2(ReadCoordinate(j, "x"), ReadCoordinate(j, "y"));
            break;
        case Type::Up:
        case Type::Cancel:
            // A release may omit its position, which then stays empty. Giving one coordinate
            // requires the other: "x" alone fails with needs "y".
            if (j.contains("x") || j.contains("y"))
                e.position = Vec2(ReadCoordinate(j, "x"), ReadCoordinate(j, "y"));
            break;
        case Type::KeyDown:
        case Type::KeyUp:
            e.key = ReadName(j, "key");
            break;
        case Type::DeviceLost:
        case Type::DeviceRegained:
            e.device = ReadName(j, "device");
            break;
        case Type::Quit:
            break;
    }
    return e;
}

// Rejects scripts whose fingers or keys go down twice or up without going down, which are
// almost always a mistake in the file rather than an intended input.
void CheckSequence(const std::vector<InputScriptEvent>& events, const std::vector<size_t>& fileIndex) {
    // What is held at this point of the replay. Anything still held after the last event is
    // accepted, so a script may end in the middle of a drag.
    std::set<int> fingersDown;
    std::set<std::string> keysDown;
    for (size_t i = 0; i < events.size(); ++i) {
        const auto& e = events[i];
        std::string where =
            "event " + std::to_string(fileIndex[i]) + " (frame " + std::to_string(e.frame) + "): ";
        std::string finger = "finger " + std::to_string(e.finger);
        switch (e.type) {
            case Type::Down:
                if (!fingersDown.insert(e.finger).second)
                    throw EventError{where + finger + " is already down"};
                break;
            case Type::Move:
                // Finger 0 may move without being down, as a mouse does when hovering; fingers 1
                // to 9 must be down first.
                if (e.finger != 0 && !fingersDown.count(e.finger))
                    throw EventError{where + finger + " moves without being down"};
                break;
            case Type::Up:
            case Type::Cancel:
                if (!fingersDown.erase(e.finger)) throw EventError{where + finger + " is not down"};
                break;
            case Type::KeyDown:
                if (!keysDown.insert(e.key).second)
                    throw EventError{where + "key \"" + EscapeForMessage(e.key) + "\" is already down"};
                break;
            case Type::KeyUp:
                if (!keysDown.erase(e.key))
                    throw EventError{where + "key \"" + EscapeForMessage(e.key) + "\" is not down"};
                break;
            // Quit and device events leave the held sets alone: a key held when "keyboard" is lost
            // still counts as down and needs a "keyup" before its next "keydown".
            default:
                break;
        }
    }
}

}  // namespace

std::optional<InputScript> InputScript::Parse(const Json& json, std::string& error) {
    if (!json.is_object()) {
        error = "expected an object with \"events\", got " +
                std::string(json.is_array() ? "a list" : "another value");
        return std::nullopt;
    }
    // Runs before the lookup of "events", so a misspelling such as "event" is reported by name
    // instead of as a missing list.
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.key() != "events") {
            error = "unknown field \"" + EscapeForMessage(it.key()) + "\" (expected only \"events\")";
            return std::nullopt;
        }
    auto events = json.find("events");
    if (events == json.end() || !events->is_array()) {
        error = "needs \"events\" as a list";
        return std::nullopt;
    }
    InputScript script;
    std::vector<std::pair<InputScriptEvent, size_t>> read;
    for (size_t i = 0; i < events->size(); ++i) {
        try {
            // Keeps the zero-based place in the file beside the event, because sorting would
            // otherwise lose it for error messages.
            read.emplace_back(ReadEvent((*events)[i]), i);
        } catch (const EventError& e) {
            error = "event " + std::to_string(i) + ": " + e.message;
            return std::nullopt;
        } catch (const Json::exception& e) {
            // The JSON library's own exceptions are turned into the same kind of message, so they
            // don't escape to the caller.
            error = "event " + std::to_string(i) + ": " + EscapeForMessage(e.what());
            return std::nullopt;
        }
    }
    // Must be stable, since a down and an up in one frame mean something different when swapped.
    // Frames 30, 10, 30 become file entries 1, 0, 2.
    std::stable_sort(read.begin(), read.end(),
                     [](const auto& a, const auto& b) { return a.first.frame < b.first.frame; });
    std::vector<size_t> fileIndex;
    for (auto& [event, index] : read) {
        script.events_.push_back(std::move(event));
        fileIndex.push_back(index);
    }
    try {
        // Has to follow the sort: an "up" at frame 90 listed before its "down" at frame 30 is
        // valid.
        CheckSequence(script.events_, fileIndex);
    } catch (const EventError& e) {
        error = e.message;
        return std::nullopt;
    }
    return script;
}

std::optional<InputScript> InputScript::LoadFile(const std::string& path, std::string& error) {
    std::string text;
    if (std::string problem = ReadRegularFile(path, text); !problem.empty()) {
        error = "cannot read the file (" + problem + ")";
        return std::nullopt;
    }
    Json json;
    if (std::string problem; !TryParseJson(text, json, problem)) {
        error = "not valid JSON: " + problem;
        return std::nullopt;
    }
    return Parse(json, error);
}

int64_t InputScript::lastFrame() const {
    // The list is sorted by Parse, so the last element has the highest frame; back() must not be
    // called on an empty list.
    return events_.empty() ? 0 : events_.back().frame;
}

// With the last event at frame 90 this gives 150, with a "quit" at frame 40 it gives 40, and an
// empty script gives 60. Sorting makes the first quit found the earliest one.
int64_t InputScript::RunLength() const {
    for (const auto& e : events_)
        if (e.type == Type::Quit) return e.frame;
    return lastFrame() + kFramesAfterLastEvent;
}

Json InputScript::ToJson(const std::vector<InputScriptEvent>& events) {
    Json list = Json::array();
    for (const InputScriptEvent& e : events) {
        Json j = {{"frame", e.frame}};
        for (const auto& [name, type] : TypeNames())
            if (type == e.type) j["type"] = name;
        switch (e.type) {
            case Type::Down:
            case Type::Move:
            case Type::Up:
            case Type::Cancel:
                // Finger 0 is left out because ReadEvent falls back to it when the field is
                // missing.
                if (e.finger != 0) j["finger"] = e.finger;
                // An absent position is omitted, not written as zeros, so a release without one
                // reads back without one.
                if (e.position) {
                    j["x"] = e.position->x;
                    j["y"] = e.position->y;
                }
                break;
            case Type::KeyDown:
            case Type::KeyUp:
                j["key"] = e.key;
                break;
            case Type::DeviceLost:
            case Type::DeviceRegained:
                j["device"] = e.device;
                break;
            case Type::Quit:
                break;
        }
        list.push_back(std::move(j));
    }
    return Json{{"events", std::move(list)}};
}

}  // namespace engine
