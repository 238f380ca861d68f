// Levels: the bytes replace the first level; the game scene is loaded, the run started with a
// press and played for two seconds. Any bytes give a playing level or one error line.
#include <cstddef>
#include <cstdint>

#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto levels = fuzz::Scratch() / "levels_root";
    fuzz::WriteFile(levels / "levels" / "level_1.template.json", bytes);
    auto world = fuzz::GameWorld(levels.string());
    static const engine::Json press = engine::Json::parse(
        R"({"events": [{"frame": 10, "type": "down", "x": 270, "y": 300},
                       {"frame": 40, "type": "move", "x": 330, "y": 300},
                       {"frame": 90, "type": "up", "x": 330, "y": 300}]})");
    std::string problem;
    auto script = engine::InputScript::Parse(press, problem);
    if (auto* input = world->Get<engine::Input>(); input && script) input->SetScript(*script);
    std::string error = world->LoadSceneFileNow(world->buildScenes().front());
    fuzz::CheckOneLine(error);
    if (!error.empty()) return 0;
    for (int frame = 0; frame < 120 && !world->QuitRequested(); ++frame) world->RunFrame(1.0f / 60.0f);
    fuzz::CheckOneLine(world->firstDataError());
    return 0;
}
