// Scenes and templates with every registered component of every layer: any bytes give a built
// scene (played a few frames) or one error line. A text with a "root" is a template, copied in.
#include <cstddef>
#include <cstdint>

#include "engine/data/json_text.h"
#include "engine/data/loader.h"
#include "engine/data/template.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto world = fuzz::GameWorld();
    engine::Json parsed;
    std::string error;
    if (engine::TryParseJson(bytes, parsed, error) && parsed.is_object() && parsed.contains("root") &&
        parsed["root"].is_object()) {
        engine::Template tmpl("fuzz.template.json", parsed["root"]);
        world->Instantiate(tmpl, nullptr);
        fuzz::CheckOneLine(world->firstDataError());
    } else {
        error = engine::LoadSceneFromBytes(*world, bytes, "fuzz.scene.json");
        fuzz::CheckOneLine(error);
        if (!error.empty()) return 0;
    }
    for (int frame = 0; frame < 30 && !world->QuitRequested(); ++frame) world->RunFrame(1.0f / 60.0f);
    return 0;
}
