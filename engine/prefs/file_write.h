// The low-level pieces the durable file writers share.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// "step: reason" for a failed system call, the reason read from `error` (an errno value).
std::string DescribeSystemError(const char* step, int error);

// Writes all of `data` to `fd`, resuming after interrupted or partial writes. On failure returns
// false with errno set.
bool WriteAll(int fd, std::string_view data);

}  // namespace engine
