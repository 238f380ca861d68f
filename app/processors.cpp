/*
 * Starts from the processors the hardware reports, replaces that by the affinity mask on Linux,
 * and lowers it to the control group's quota if there is one.
 */
#include "app/processors.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace app {

namespace {

// The quota of the cgroup (v2 "cpu.max", else v1's pair of files) in whole processors; 0 for none.
int QuotaProcessors() {
    long long quota = 0, period = 0;
    if (std::ifstream v2("/sys/fs/cgroup/cpu.max"); v2) {
        std::string first;
        // The word "max" in place of a number means no limit.
        if (!(v2 >> first >> period) || first == "max") return 0;
        try {
            quota = std::stoll(first);
        } catch (const std::exception&) {
            return 0;
        }
    } else {
        std::ifstream q("/sys/fs/cgroup/cpu/cpu.cfs_quota_us"), p("/sys/fs/cgroup/cpu/cpu.cfs_period_us");
        if (!(q >> quota) || !(p >> period)) return 0;
    }
    if (quota <= 0 || period <= 0) return 0;
    // Rounds up: a quota of 150000 in a period of 100000 gives 2.
    return static_cast<int>((quota + period - 1) / period);
}

}  // namespace

int UsableProcessors() {
    int count = static_cast<int>(std::thread::hardware_concurrency());
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) count = CPU_COUNT(&set);
#endif
    if (int quota = QuotaProcessors(); quota > 0) count = std::min(count, quota);
    // hardware_concurrency may return 0 when it cannot tell.
    return std::max(count, 1);
}

}  // namespace app
