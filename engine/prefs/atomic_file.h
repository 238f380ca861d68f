// Replacing a file so that readers (and a later run after a crash) see the old or the new
// contents, never a mixture: write a temporary file beside it, flush and fsync it, rename it
// over the target, then fsync the folder so the rename itself is durable.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The temporary files are named after the target with this suffix and six random characters.
inline constexpr std::string_view kAtomicTempSuffix = ".tmp-";

// Writes `contents` to `path`; on failure the previous file is untouched, the temporary file is
// removed, and the returned text says what failed (empty on success).
std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view contents);

// Removes temporary files that an interrupted write left beside `path`.
void RemoveStaleTempFiles(const std::filesystem::path& path);

}  // namespace engine
