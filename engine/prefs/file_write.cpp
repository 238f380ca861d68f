/*
 * Provides a complete write loop and error texts for system calls.
 */
#include "engine/prefs/file_write.h"

#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace engine {

std::string DescribeSystemError(const char* step, int error) {
    return std::string(step) + ": " + std::strerror(error);
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            // A signal arrived before any byte was written, so the same bytes are tried again.
            if (errno == EINTR) continue;
            return false;
        }
        // No progress and no errno from the system: setting one ends the loop and gives callers a
        // reason to report.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace engine
