#include "app/Simulator.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>

#include <mutex>
#include <set>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/Commands.h"
#include "engine/platform/FileSystem.h"
#include "framework/calyx/persistence/SaveLoad.h"
#include "game/content/ContentLoader.h"
#include "game/profile/DataManager.h"

extern char** environ;

namespace duskmere::app {
namespace fs = std::filesystem;
namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// How many levels the content's index lists, without loading the content; nothing when
// the index can't be read as a list.
std::optional<int> IndexedLevelCount(const std::string& sContentDir) {
    auto text = engine::FileSystem::ReadFile(sContentDir + "/levels/index.json");
    if (!text) return std::nullopt;
    const auto index = nlohmann::json::parse(*text, nullptr, false);
    if (!index.is_object() || !index.contains("levels") || !index["levels"].is_array() || index["levels"].empty())
        return std::nullopt;
    return static_cast<int>(index["levels"].size());
}

std::string FirstLine(const std::string& text) {
    auto end = text.find('\n');
    return text.substr(0, end);
}

// The children running now, so an interrupted run can stop them all.
struct Children {
    std::mutex mutex;
    std::set<pid_t> running;
    std::atomic<int> stopSignal{0};
    std::atomic<bool> aborted{false};

    void Add(pid_t pid) {
        std::lock_guard lock(mutex);
        running.insert(pid);
        if (stopSignal || aborted) ::kill(pid, SIGTERM);
    }
    void Remove(pid_t pid) {
        std::lock_guard lock(mutex);
        running.erase(pid);
    }
    // Stops them for a reason of this process's own, not a signal.
    void Abort() {
        std::lock_guard lock(mutex);
        aborted = true;
        for (pid_t pid : running) ::kill(pid, SIGTERM);
    }
    void StopAll(int signal) {
        std::lock_guard lock(mutex);
        stopSignal = signal;
        for (pid_t pid : running) ::kill(pid, SIGTERM);
    }
};

// Runs one child to its end; its output goes to files in its data directory.
SimulatedMatch RunChild(const std::string& sExecutable, const Options& o, const std::string& sContentDir,
                        const fs::path& dir, int iLevel, std::uint64_t iSeed, Children& children) {
    SimulatedMatch m;
    m.level = iLevel;
    m.seed = iSeed;
    const fs::path outPath = dir / "stdout", errPath = dir / "stderr";
    std::vector<std::string> args = {sExecutable,
                                     "--headless",
                                     "--level",
                                     std::to_string(iLevel),
                                     "--seed",
                                     std::to_string(iSeed),
                                     "--bot",
                                     o.bot,
                                     "--max-minutes",
                                     fmt::format("{}", o.maxMinutes),
                                     "--data-dir",
                                     (dir / "data").string(),
                                     "--content-dir",
                                     sContentDir,
                                     "--arrival-profile"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The parent blocks SIGINT and SIGTERM for its watcher thread; a child starts with neither.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, stops;
    sigemptyset(&none);
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &stops);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, sExecutable.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (rc == 0) children.Add(pid);
    if (rc != 0) {
        m.error = fmt::format("could not start {}: {}", sExecutable, std::strerror(rc));
        return m;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    children.Remove(pid);
    if (WIFSIGNALED(status)) {
        m.error = fmt::format("killed by signal {}", WTERMSIG(status));
        return m;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        const std::string why = FirstLine(ReadAll(errPath));
        m.error = fmt::format("exit code {}{}{}", WEXITSTATUS(status), why.empty() ? "" : ": ", why);
        return m;
    }
    const auto line = nlohmann::json::parse(FirstLine(ReadAll(outPath)), nullptr, false);
    if (!line.is_object() || !line.contains("result")) {
        m.error = "printed no summary line";
        return m;
    }
    m.ran = true;
    m.result = line.value("result", "");
    m.stars = line.value("stars", 0);
    m.lives = line.value("lives", 0);
    m.coins = line.value("coins", 0);
    m.gameTimer = line.value("gameTimer", 0.0);
    m.towersBuilt = line.value("towersBuilt", 0);
    m.towersUpgraded = line.value("towersUpgraded", 0);
    m.coinsSpent = line.value("coinsSpent", 0);
    return m;
}

void PrintTable(std::ostream& out, const Options& o, const std::vector<SimulatedMatch>& akMatches) {
    for (int level = o.firstLevel; level <= o.lastLevel; ++level) {
        std::vector<SimulatedMatch> mine;
        for (const auto& m : akMatches)
            if (m.level == level) mine.push_back(m);
        const LevelSummary s = Summarise(level, mine);
        out << fmt::format("Level {} ({} bot, {} seeds)\n", level, o.bot, o.seeds);
        out << fmt::format("  {:>6}  {:<9} {:>5} {:>5} {:>8} {:>6} {:>6} {:>8} {:>6}\n", "seed", "result", "stars",
                           "lives", "time", "coins", "built", "upgraded", "spent");
        for (const auto& m : mine) {
            if (!m.ran) {
                out << fmt::format("  {:>6}  failed: {}\n", m.seed, m.error);
                continue;
            }
            out << fmt::format("  {:>6}  {:<9} {:>5} {:>5} {:>8.1f} {:>6} {:>6} {:>8} {:>6}\n", m.seed, m.result, m.stars,
                               m.lives, m.gameTimer, m.coins, m.towersBuilt, m.towersUpgraded, m.coinsSpent);
        }
        out << fmt::format("  wins {}/{}  mean stars {:.2f}  mean lives left {:.1f}  mean match time {:.1f} s  "
                           "mean coins left {:.1f}{}\n\n",
                           s.wins, s.matches, s.meanStars, s.meanLives, s.meanGameTimer, s.meanCoins,
                           s.failed ? fmt::format("  ({} failed)", s.failed) : "");
    }
}

void PrintJson(std::ostream& out, const Options& o, const std::vector<SimulatedMatch>& akMatches) {
    nlohmann::ordered_json j;
    j["bot"] = o.bot;
    j["seeds"] = o.seeds;
    j["levels"] = nlohmann::ordered_json::array();
    for (int level = o.firstLevel; level <= o.lastLevel; ++level) {
        std::vector<SimulatedMatch> mine;
        for (const auto& m : akMatches)
            if (m.level == level) mine.push_back(m);
        const LevelSummary s = Summarise(level, mine);
        nlohmann::ordered_json l;
        l["level"] = level;
        l["matches"] = s.matches;
        l["failed"] = s.failed;
        l["wins"] = s.wins;
        l["meanStars"] = s.meanStars;
        l["meanLives"] = s.meanLives;
        l["meanGameTimer"] = s.meanGameTimer;
        l["meanCoins"] = s.meanCoins;
        l["runs"] = nlohmann::ordered_json::array();
        for (const auto& m : mine) {
            nlohmann::ordered_json r;
            r["seed"] = m.seed;
            if (!m.ran) {
                r["error"] = m.error;
            } else {
                r["result"] = m.result;
                r["stars"] = m.stars;
                r["lives"] = m.lives;
                r["gameTimer"] = m.gameTimer;
                r["coins"] = m.coins;
                r["towersBuilt"] = m.towersBuilt;
                r["towersUpgraded"] = m.towersUpgraded;
                r["coinsSpent"] = m.coinsSpent;
            }
            l["runs"].push_back(r);
        }
        j["levels"].push_back(l);
    }
    out << j.dump() << '\n';
}

}  // namespace

bool WriteArrivalProfile(const fs::path& dir, int iLevel, const ContentLibrary& kLibrary) {
    calyx::SaveLoad::SetDataDirectory(dir.string());
    if (!DataManager::Reset()) return false;
    const auto& levels = kLibrary.Levels();
    for (int i = 0; i < iLevel && i < static_cast<int>(levels.size()); ++i) {
        if (levels[i].TowerToUnlock() != eTowerType::INVALID) DataManager::UnlockTower(levels[i].TowerToUnlock());
        DataManager::SetLevelStars(i, 1);
    }
    if (iLevel > 0) DataManager::UnlockAllTutorials();
    DataManager::SetNextLevel(iLevel);
    return DataManager::Save();
}

LevelSummary Summarise(int iLevel, const std::vector<SimulatedMatch>& akMatches) {
    LevelSummary s;
    s.level = iLevel;
    for (const auto& m : akMatches) {
        if (m.level != iLevel) continue;
        if (!m.ran) {
            ++s.failed;
            continue;
        }
        ++s.matches;
        if (m.result == "success") ++s.wins;
        s.meanStars += m.stars;
        s.meanLives += m.lives;
        s.meanGameTimer += m.gameTimer;
        s.meanCoins += m.coins;
    }
    if (s.matches > 0) {
        s.meanStars /= s.matches;
        s.meanLives /= s.matches;
        s.meanGameTimer /= s.matches;
        s.meanCoins /= s.matches;
    }
    return s;
}

int RunSimulate(const Options& o, std::ostream& out, std::ostream& err, const std::string& sExecutable) {
    auto contentDir = ResolveContentDir(o, err);
    if (!contentDir) return 2;
    // The first match starts before anything slow: the range is checked against the level
    // index alone, and the content is loaded (to report its errors once) while they run.
    std::optional<int> levelCount = IndexedLevelCount(*contentDir);
    std::optional<ContentLoadResult> content;
    if (!levelCount) {
        content = ContentLoader::Load(*contentDir);
        if (!content->Ok()) {
            err << content->Summary() << '\n';
            return 1;
        }
        levelCount = static_cast<int>(content->Library()->Levels().size());
    }
    if (o.lastLevel >= *levelCount) {
        err << "duskmere: --levels " << o.firstLevel << '-' << o.lastLevel
            << " goes past the levels of this content (0 to " << *levelCount - 1 << ")\n";
        return 2;
    }

    std::string rootTemplate = (fs::temp_directory_path() / "duskmere-simulate-XXXXXX").string();
    if (!mkdtemp(rootTemplate.data())) {
        err << "duskmere: can't make a temporary directory under " << fs::temp_directory_path().string() << '\n';
        return 1;
    }
    const fs::path root = rootTemplate;
    std::error_code ec;
    const std::string absContent = fs::absolute(*contentDir, ec).string();

    struct Job {
        int level;
        std::uint64_t seed;
        fs::path dir;
    };
    std::vector<Job> jobs;
    std::vector<SimulatedMatch> results;
    for (int level = o.firstLevel; level <= o.lastLevel; ++level)
        for (int s = 0; s < o.seeds; ++s)
            jobs.push_back({level, static_cast<std::uint64_t>(s), root / fmt::format("level{}-seed{}", level, s)});
    results.resize(jobs.size());

    // SIGINT and SIGTERM go to a watcher thread that stops the children, so the folders are
    // removed however the run ends.
    sigset_t stops, previous;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, &previous);
    Children children;
    std::atomic<bool> finished{false};
    std::thread watcher([&] {
        const timespec tick{0, 50'000'000};
        while (!finished) {
            const int signal = sigtimedwait(&stops, nullptr, &tick);
            if (signal > 0) children.StopAll(signal);
        }
    });

    // A child's folder is made as it starts; the child writes its own fresh profile there.
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            results[i].level = jobs[i].level;
            results[i].seed = jobs[i].seed;
            if (children.stopSignal || children.aborted) {
                results[i].error = "interrupted";
                continue;
            }
            std::error_code made;
            if (!fs::create_directories(jobs[i].dir / "data", made)) {
                results[i].error = "could not make its folder: " + made.message();
                continue;
            }
            results[i] = RunChild(sExecutable, o, absContent, jobs[i].dir, jobs[i].level, jobs[i].seed, children);
            std::error_code removed;
            fs::remove_all(jobs[i].dir, removed);
        }
    };
    const std::size_t threads =
        std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, std::max<std::size_t>(jobs.size(), 1));
    std::vector<std::thread> pool;
    for (std::size_t t = 0; t < threads; ++t) pool.emplace_back(worker);
    // Broken content fails every match the same way: said once, and the rest not started.
    if (!content) {
        content = ContentLoader::Load(*contentDir);
        if (!content->Ok()) children.Abort();
    }
    for (auto& t : pool) t.join();
    finished = true;
    watcher.join();
    // A stop that came after the watcher's last look is still pending: taken here, it is
    // reported like any other instead of killing the process once the mask is lifted.
    const timespec now{0, 0};
    if (const int late = sigtimedwait(&stops, nullptr, &now); late > 0) children.StopAll(late);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    fs::remove_all(root, ec);
    if (children.aborted) {
        err << content->Summary() << '\n';
        return 1;
    }
    if (const int signal = children.stopSignal) {
        err << "duskmere: simulate stopped by " << (signal == SIGINT ? "SIGINT" : "SIGTERM")
            << "; its temporary folders are removed\n";
        return 1;
    }

    if (o.json) PrintJson(out, o, results);
    else PrintTable(out, o, results);

    int failed = 0;
    for (const auto& m : results)
        if (!m.ran) {
            ++failed;
            err << "duskmere: level " << m.level << " seed " << m.seed << " failed: " << m.error << '\n';
        }
    return failed ? 1 : 0;
}

}  // namespace duskmere::app
