// Start-up of the executable as a whole process: from exec to exit, for the command line alone and
// for a headless run of the default scene's first frame. Each iteration starts the program once; the
// time is the wall time of that process, and cpu_ms its user plus system time as the kernel counts
// it. Pin it to one core (taskset -c N) and compare builds side by side: BR_STARTUP_EXECUTABLE names
// another build's executable to time instead of this build's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A folder of its own for the saved data and the log, so runs do not touch the user's.
fs::path Scratch() {
    return fs::temp_directory_path() / ("br-startup-bench-" + std::to_string(getpid()));
}

struct Finished {
    bool ok = false;
    double cpuSeconds = 0;
};

// Runs the executable with `arguments`, its output thrown away.
Finished RunOnce(const std::vector<std::string>& arguments) {
    const char* other = std::getenv("BR_STARTUP_EXECUTABLE");
    std::vector<std::string> words = {other && *other ? other : BR_EXECUTABLE};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    Finished result;
    if (spawned != 0) return result;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return result;
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return result;
}

void StartUp(benchmark::State& state, std::vector<std::string> arguments) {
    fs::create_directories(Scratch());
    const std::string data = (Scratch() / "data").string();
    const std::string log = (Scratch() / "balance-runner.log").string();
    arguments.insert(arguments.end(), {"--data-dir", data, "--log-file", log});
    double cpu = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const Finished run = RunOnce(arguments);
        const auto stop = std::chrono::steady_clock::now();
        if (!run.ok) {
            state.SkipWithError("the executable failed or could not be started");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        cpu += run.cpuSeconds;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
}

BENCHMARK_CAPTURE(StartUp, Version, std::vector<std::string>{"--version"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartUp, HeadlessFirstFrame, std::vector<std::string>{"--headless", "--frames", "1"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(Scratch(), ignored);
    return 0;
}
