// Appending to a file so that what was appended survives a crash or a power cut once the call
// returns: the bytes go out in one write on a descriptor opened for appending, then the file is
// flushed to disk (in the browser, a copy to lasting storage is started). A crash during the call
// can leave a partial tail, never a hole in the middle.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Appends `data` to `path` (created when missing, with its folder); the returned text says what
// failed (empty on success). On failure the bytes may or may not be on disk.
std::string AppendFileDurably(const std::filesystem::path& path, std::string_view data);

// Reads the whole file into `contents`; the returned text says what failed (empty on success).
// A missing file reads as empty without an error.
std::string ReadWholeFile(const std::filesystem::path& path, std::string& contents);

}  // namespace engine
