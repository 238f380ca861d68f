// libFuzzer driver for the scene loader: any bytes give a loaded scene or one error line.
//
//   cmake -S . -B build-fuzz -DBR_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
//   cmake --build build-fuzz --target loader_fuzz
//   mkdir -p /tmp/corpus && cp tests/fixtures/core/cli/*.json /tmp/corpus/   # the fuzzer adds to it
//   build-fuzz/fuzz/loader_fuzz -max_total_time=60 /tmp/corpus
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/data/loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::log::ScopedSink quiet([](engine::log::Severity, std::string_view) {});
    engine::World world;
    world.assets().AddRoot(BR_FUZZ_ASSETS);
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error = engine::LoadSceneFromBytes(world, bytes, "fuzz.scene.json");
    if (error.find('\n') != std::string::npos) std::abort();  // errors are one line
    if (error.empty())
        for (int frame = 0; frame < 2; ++frame) world.RunFrame(1.0f / 60.0f);
    return 0;
}
