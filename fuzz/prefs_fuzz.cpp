// Preferences: any bytes as the file give a store (empty, with the file kept aside, when it cannot
// be used); what the store holds is saved, read back, and must be equal.
#include <cstddef>
#include <cstdint>

#include "engine/core/type_info.h"
#include "engine/prefs/preferences.h"
#include "fuzz_support.h"

namespace {
// Texts that are not valid UTF-8 are saved with replacement characters, by design.
bool IsUtf8(const std::string& text) {
    try {
        (void)engine::Json(text).dump();
        return true;
    } catch (const engine::Json::exception&) {
        return false;
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::Quiet();
    auto dir = fuzz::Scratch() / "prefs";
    std::filesystem::remove_all(dir);
    fuzz::WriteFile(dir / engine::Preferences::kFileName, bytes);
    engine::Preferences first(dir);
    first.SetString("fuzz.marker", std::string(bytes.substr(0, 16)));
    if (!first.Save()) std::abort();
    engine::Preferences again(dir);
    if (again.Keys() != first.Keys()) std::abort();
    for (const std::string& key : first.Keys()) {
        std::string text = first.GetString(key, "\x01");
        if (text != again.GetString(key, "\x01") && IsUtf8(text)) std::abort();
        if (first.GetNumber(key, -7.5) != again.GetNumber(key, -7.5)) std::abort();
    }
    return 0;
}
