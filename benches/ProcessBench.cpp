// Whole-process figures of the built game, each against its target:
//  - BM_BusyFrameInstructions: instructions per frame of level 3 played headless by the greedy
//    bot over minutes 1 to 3 (callgrind runs of 1 and 3 minutes; their difference over the
//    frames between them). Target 20,000.
//  - BM_HeadlessStartInstructions: instructions of a headless run that stops after its first
//    frame (callgrind). Target 25 million.
//  - BM_HeadlessMatchSpeed: match seconds per wall second of a whole headless process playing
//    level 3 with the greedy bot to its end, each run on a fresh data folder (a first start that
//    writes its profile). The game is started without a shell. Target 6,000.
//  - BM_SimulateFirstChildStart: milliseconds from the exec of `simulate --levels 0-3 --seeds 5`
//    to the exec of its first match, from the scheduler's exec events (perf; skipped where
//    perf can't record them). Target 20 ms.
// The callgrind benches need valgrind on the PATH (skipped otherwise) and take minutes; run
// them by name. Each reports `ratio`: the figure over its target (at most 1 meets it, for the
// speed at least 1).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs a shell command line; its standard output and error go to a file that is returned.
std::optional<std::string> Run(const std::string& command) {
    const fs::path log = fs::temp_directory_path() / ("duskmere-bench-process-" + std::to_string(getpid()) + ".log");
    const std::string line = command + " >" + log.string() + " 2>&1";
    const int status = std::system(line.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    std::error_code ec;
    fs::remove(log, ec);
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text.str();
}

bool HaveValgrind() { return std::system("valgrind --version >/dev/null 2>&1") == 0; }

std::string DataDir() {
    const fs::path dir = fs::temp_directory_path() / ("duskmere-bench-data-" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir.string();
}

std::string HeadlessLevel3(const std::string& minutes) {
    return std::string(DUSKMERE_EXECUTABLE) + " --data-dir " + DataDir() + " --content-dir " DUSKMERE_CONTENT_DIR +
           " --headless --level 3 --bot greedy" + (minutes.empty() ? "" : " --max-minutes " + minutes);
}

// Instructions counted by callgrind for a command, and the frames its summary names (zero
// when it has none); nothing when it failed.
struct Counted {
    double instructions = 0, frames = 0;
};
std::optional<Counted> Callgrind(const std::string& command) {
    auto out = Run("valgrind --tool=callgrind --callgrind-out-file=/dev/null " + command);
    if (!out) return std::nullopt;
    std::smatch m;
    if (!std::regex_search(*out, m, std::regex("Collected : ([0-9]+)"))) return std::nullopt;
    Counted c;
    c.instructions = std::stod(m[1].str());
    if (std::regex_search(*out, m, std::regex("\"frames\":([0-9]+)"))) c.frames = std::stod(m[1].str());
    return c;
}

void BM_BusyFrameInstructions(benchmark::State& state) {
    if (!HaveValgrind()) {
        state.SkipWithError("valgrind is not on the PATH");
        return;
    }
    for (auto _ : state) {
        const auto one = Callgrind(HeadlessLevel3("1"));
        const auto three = Callgrind(HeadlessLevel3("3"));
        if (!one || !three || three->frames <= one->frames) {
            state.SkipWithError("a callgrind run of level 3 failed");
            return;
        }
        const double perFrame = (three->instructions - one->instructions) / (three->frames - one->frames);
        state.counters["instructionsPerFrame"] = perFrame;
        state.counters["ratio"] = perFrame / 20000.0;
    }
}
BENCHMARK(BM_BusyFrameInstructions)->Iterations(1)->Unit(benchmark::kSecond);

void BM_HeadlessStartInstructions(benchmark::State& state) {
    if (!HaveValgrind()) {
        state.SkipWithError("valgrind is not on the PATH");
        return;
    }
    for (auto _ : state) {
        // One frame of match time.
        const auto n = Callgrind(HeadlessLevel3("0.0002"));
        if (!n) {
            state.SkipWithError("the callgrind run failed");
            return;
        }
        state.counters["instructions"] = n->instructions;
        state.counters["ratio"] = n->instructions / 25e6;
    }
}
BENCHMARK(BM_HeadlessStartInstructions)->Iterations(1)->Unit(benchmark::kSecond);

// Starts the game with these arguments, its standard output and error to `log`, and waits
// for it; false unless it ran and exited 0.
bool Spawn(const std::vector<std::string>& args, const fs::path& log) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    int status = 0;
    if (failed || waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_HeadlessMatchSpeed(benchmark::State& state) {
    const fs::path root = fs::temp_directory_path() / ("duskmere-bench-speed-" + std::to_string(getpid()));
    const fs::path log = root / "out.log";
    double matchSeconds = 0, wallSeconds = 0;
    int run = 0;
    for (auto _ : state) {
        // Every run plays the same start: no profile yet, a win written at the end.
        state.PauseTiming();
        const fs::path data = root / std::to_string(run++);
        fs::create_directories(data);
        const std::vector<std::string> args{DUSKMERE_EXECUTABLE, "--data-dir", data.string(), "--content-dir",
                                            DUSKMERE_CONTENT_DIR, "--headless", "--level", "3", "--bot", "greedy"};
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const bool ran = Spawn(args, log);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        const std::string out = text.str();
        std::smatch m;
        if (!ran || !std::regex_search(out, m, std::regex("\"gameTimer\":([0-9.]+)"))) {
            state.SkipWithError("the headless run failed");
            break;
        }
        matchSeconds += std::stod(m[1].str());
        wallSeconds += wall;
        state.ResumeTiming();
    }
    std::error_code ec;
    fs::remove_all(root, ec);
    if (wallSeconds > 0) {
        state.counters["matchSecondsPerSecond"] = matchSeconds / wallSeconds;
        state.counters["ratio"] = matchSeconds / wallSeconds / 6000.0;
    }
}
BENCHMARK(BM_HeadlessMatchSpeed)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_SimulateFirstChildStart(benchmark::State& state) {
    const fs::path events = fs::temp_directory_path() / ("duskmere-bench-exec-" + std::to_string(getpid()) + ".data");
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        const std::string simulate = std::string(DUSKMERE_EXECUTABLE) + " simulate --levels 0-3 --seeds 5 --content-dir " +
                                     DUSKMERE_CONTENT_DIR;
        const auto recorded = Run("perf record -q -e sched:sched_process_exec -o " + events.string() + " -- " + simulate);
        const auto times = recorded ? Run("perf script -F time -i " + events.string()) : std::nullopt;
        // One line per exec, in time order: the simulate process first, then its matches.
        std::istringstream lines(times ? *times : "");
        double first = 0, second = 0;
        char colon = 0;
        if (!(lines >> first >> colon >> second)) {
            state.SkipWithError("perf could not record the exec events (is perf installed and allowed?)");
            break;
        }
        total += (second - first) * 1000.0;
        ++runs;
    }
    std::error_code ec;
    fs::remove(events, ec);
    if (runs > 0) {
        state.counters["firstChildMs"] = total / runs;
        state.counters["ratio"] = total / runs / 20.0;
    }
}
BENCHMARK(BM_SimulateFirstChildStart)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
