// Writing RGBA pixels (rows from the top) to a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// False with the reason in `error` when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);

}  // namespace engine
