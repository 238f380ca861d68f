// What the end-to-end tests read back from a run of the program.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace e2e_support {

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The whole file, byte for byte; "" when it cannot be read.
inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace e2e_support
