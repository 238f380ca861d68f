// Scripted input for headless runs: a JSON file of pointer, key and control events by frame.
//
//   {"events": [{"frame": 30, "type": "down", "x": 270, "y": 480},
//               {"frame": 31, "type": "move", "x": 290, "y": 480},
//               {"frame": 90, "type": "up"}]}
//
// Frames are World::time().frameCount (the first frame is 1); positions are pixels with the
// origin at the bottom left. The format is described in full in docs/input.md.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/type_info.h"

namespace engine {

struct InputScriptEvent {
    enum class Type { Down, Move, Up, Cancel, KeyDown, KeyUp, Quit, DeviceLost, DeviceRegained };

    int64_t frame = 1;
    Type type = Type::Down;
    // 0 is the mouse-like primary pointer; 1 and up are further fingers.
    int finger = 0;
    std::optional<Vec2> position;
    std::string key;     // KeyDown, KeyUp: a key name such as "escape" or "a"
    std::string device;  // DeviceLost, DeviceRegained: "pointer", "keyboard", "gamepad"
};

class InputScript {
public:
    // A run given a script and no frame count lasts this many frames past the last event.
    static constexpr int64_t kFramesAfterLastEvent = 60;

    // Reads a script; on failure `error` holds one line saying what is wrong and where.
    static std::optional<InputScript> Parse(const Json& json, std::string& error);
    static std::optional<InputScript> LoadFile(const std::string& path, std::string& error);
    // The script file's form of `events` ({"events": [...]}), which Parse reads back as they are.
    static Json ToJson(const std::vector<InputScriptEvent>& events);

    // Events sorted by frame; events of one frame keep their order in the file.
    const std::vector<InputScriptEvent>& events() const { return events_; }
    // Frame of the last event (0 for an empty script).
    int64_t lastFrame() const;
    // How many frames a run with this script lasts when no count is given: up to the first "quit"
    // event, else kFramesAfterLastEvent frames past the last event.
    int64_t RunLength() const;

private:
    std::vector<InputScriptEvent> events_;
};

}  // namespace engine
