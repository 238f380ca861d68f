/*
 * Appends bytes to a file and waits until the disk has them, and reads a whole file back into a
 * string. Both functions report through the returned text, where empty means success.
 */
#include "engine/prefs/append_file.h"

#include "engine/prefs/file_write.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {

std::string AppendFileDurably(const std::filesystem::path& path, std::string_view data) {
    std::error_code ec;
    if (!path.parent_path().empty()) std::filesystem::create_directories(path.parent_path(), ec);
    // Must be asked before open, because O_CREAT makes the file exist and the folder flush below
    // depends on the answer.
    bool existed = std::filesystem::exists(path, ec);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return DescribeSystemError("cannot open for appending", errno);
    if (!WriteAll(fd, data)) {
        // Saved first, since close may overwrite errno.
        int error = errno;
        ::close(fd);
        return DescribeSystemError("cannot write", error);
    }
    // fdatasync also flushes the metadata needed to read the data back, such as the new file size.
    if (::fdatasync(fd) != 0) {
        int error = errno;
        ::close(fd);
        return DescribeSystemError("cannot flush to disk", error);
    }
    ::close(fd);
    if (!existed) {
        // A new file's name lives in its folder, which must reach the disk as well.
        std::filesystem::path folder =
            path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
        int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return {};
}

std::string ReadWholeFile(const std::filesystem::path& path, std::string& contents) {
    // Cleared up front, so a missing file and every failure leave the caller with empty text.
    contents.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {};
    if (!std::filesystem::is_regular_file(path, ec)) return "not a regular file";
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot open for reading";
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return "cannot read";
    contents = buffer.str();
    return {};
}

}  // namespace engine
