// Data assets (materials and every other registered asset type): any bytes give a loaded asset
// or one data error line.
#include <cstddef>
#include <cstdint>

#include "engine/data/asset.h"
#include "engine/data/asset_library.h"
#include "engine/data/data_error.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::Quiet();
    auto root = fuzz::Scratch() / "assets_root";
    fuzz::WriteFile(root / "fuzz.asset.json", bytes);
    engine::AssetLibrary library;
    library.AddRoot(root);
    library.AddRoot(BR_FUZZ_ASSETS);
    try {
        library.LoadAsset("fuzz.asset.json");
    } catch (const engine::DataError& e) {
        fuzz::CheckOneLine(e.what());
    }
    return 0;
}
