// Scripted input: any bytes give a script that plays through the game scene, or one error line.
#include <cstddef>
#include <cstdint>

#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto file = fuzz::Scratch() / "input.json";
    fuzz::WriteFile(file, bytes);
    std::string problem;
    auto script = engine::InputScript::LoadFile(file.string(), problem);
    fuzz::CheckOneLine(problem);
    if (!script) return 0;
    auto world = fuzz::GameWorld();
    if (auto* input = world->Get<engine::Input>()) input->SetScript(*script);
    if (!world->LoadSceneFileNow(world->buildScenes().front()).empty()) std::abort();
    // The script's own length, bounded so that one input cannot take minutes.
    long frames = std::min<long>(static_cast<long>(script->RunLength()), 240);
    for (long frame = 0; frame < frames && !world->QuitRequested(); ++frame) world->RunFrame(1.0f / 60.0f);
    return 0;
}
