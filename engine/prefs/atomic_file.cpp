/*
 * Replaces a file by way of a temporary sibling, and cleans up siblings that an interrupted run
 * left behind. The two functions share one naming pattern: the target's name, kAtomicTempSuffix
 * and six characters.
 */
#include "engine/prefs/atomic_file.h"

#include "engine/prefs/durable_storage.h"
#include "engine/prefs/file_write.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <vector>

namespace engine {

std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view contents) {
    std::string pattern = path.string() + std::string(kAtomicTempSuffix) + "XXXXXX";
    // mkostemp writes the chosen name over the X characters, so it needs a writable,
    // null-terminated buffer.
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return DescribeSystemError("cannot create a temporary file", errno);

    // Reads errno before close and unlink can change it; used for every failure once the temporary
    // file exists.
    auto fail = [&](const char* step) {
        int error = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temp.data());
        return DescribeSystemError(step, error);
    };
    if (!WriteAll(fd, contents)) return fail("cannot write");
    if (::fsync(fd) != 0) return fail("cannot flush to disk");
    int closing = fd;
    // Marks the descriptor as given up before closing, so that a failing close does not make
    // fail() close it a second time.
    fd = -1;
    if (::close(closing) != 0) return fail("cannot close");
    if (::rename(temp.data(), path.c_str()) != 0) return fail("cannot replace the file");

    // Without this the rename may be lost in a power cut even though the data is on disk.
    std::filesystem::path folder =
        path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    PersistSavedData();
    return {};
}

void RemoveStaleTempFiles(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path folder =
        path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    std::string prefix = path.filename().string() + std::string(kAtomicTempSuffix);
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        // The exact length keeps other files safe from removal: for "a.json", "a.json.tmp-x1Y2z3"
        // matches but "a.json.tmp-backup" does not.
        if (name.size() == prefix.size() + 6 && name.starts_with(prefix))
            std::filesystem::remove(entry.path(), ec);
    }
}

}  // namespace engine
