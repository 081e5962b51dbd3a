// Kills a process with SIGKILL at random moments while it writes the stored settings, many
// times over the same data directory, and checks after every kill that the settings file
// parses with the game's own reader and holds exactly a state that was written.
//
//   save_kill_harness --engine [options]
//       a forked writer saves score, sound and volume through engine::Settings as fast as it can,
//       reporting each step through a pipe, so the check knows the last step begun and ended.
//   save_kill_harness --pair UPSWING --script FILE [options]
//       two real games play FILE on the same data directory, the second started a little after
//       the first, each killed at its own random moment: one writer per directory means the file
//       is never torn and holds a state the writer's run passes through, the other game says once
//       that it runs without saving, and neither warns of a failed save.
//   save_kill_harness --game UPSWING --script FILE [options]
//       the real game plays FILE headless; a reference run of the same script from the same
//       files, left to finish, gives through its trace the writes a killed run may have made.
//       sound_and_score.script plays a run to its recorded score; sound_toggles.script only
//       toggles the sound, a third of the time a run, for long runs by hand.
// Options: --kills N (50), --seed N (clock), --work DIR (a temporary one, removed),
//          --max-delay SECONDS (engine mode: the longest a writer runs before the kill, 0.2).
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/settings/Settings.hpp"
#include "engine/settings/SettingsFile.hpp"
#include "tests/reliability/ChildProcess.hpp"
#include "tests/reliability/SavedState.hpp"

namespace fs = std::filesystem;
using reliability::ChildProcess;
using reliability::OnDisk;
using reliability::State;
using Writes = std::vector<std::pair<std::string, nlohmann::json>>;

namespace {

struct Options {
    bool engine = false;
    bool pair = false;
    std::string game;
    std::string script;
    int kills = 50;
    std::uint64_t seed = 0;
    bool seeded = false;
    std::string work;
    double maxDelay = 0.2;
};

struct Tally {
    int kills = 0;
    int endedFirst = 0;   // the process finished before the kill came
    int savedRounds = 0;  // engine mode: rounds in which the writer finished a save before its kill
    // Which of the states the kill could have left the file held.
    int earliest = 0;      // none of the writes that could be cut had been saved
    int intermediate = 0;  // some of them had
    int latest = 0;        // all of them had
    int cutSaves = 0;      // a temporary file was left: the kill landed inside a save
    int references = 0;
    std::vector<int> referenceWrites;  // settings writes in each reference run
    int amongSaves = 0;                // kills timed from the run's first save
    int afterASave = 0;                // kills after at least one save of the run was seen
    int bothRunning = 0;    // pair rounds where the second game started before the first was killed
    int readOnlyGames = 0;  // games that found the directory held and ran without saving
    std::vector<std::string> failures;
};

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

bool ParseOptions(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--engine") {
            o->engine = true;
        } else if (a == "--game") {
            o->game = next();
        } else if (a == "--pair") {
            o->game = next();
            o->pair = true;
        } else if (a == "--script") {
            o->script = next();
        } else if (a == "--kills") {
            o->kills = std::atoi(next().c_str());
        } else if (a == "--seed") {
            o->seed = std::strtoull(next().c_str(), nullptr, 10);
            o->seeded = true;
        } else if (a == "--work") {
            o->work = next();
        } else if (a == "--max-delay") {
            o->maxDelay = std::atof(next().c_str());
        } else {
            std::cerr << "save_kill_harness: unknown option " << a << '\n';
            return false;
        }
    }
    if (o->engine == !o->game.empty() || (!o->game.empty() && o->script.empty()) || o->kills <= 0) {
        std::cerr
            << "usage: save_kill_harness (--engine | (--game | --pair) UPSWING --script FILE) [--kills N]"
               " [--seed N] [--work DIR] [--max-delay S]\n";
        return false;
    }
    return true;
}

// Reads and checks what the last run left; true when the file is a state in `allowed`.
bool Verify(const std::string& dataDir, const std::vector<State>& allowed, int round, Tally* tally,
            OnDisk* now) {
    const std::string where = "kill " + std::to_string(round) + ": ";
    if (reliability::HasTemporaryFile(dataDir)) ++tally->cutSaves;
    for (const auto& p : reliability::CheckDataDir(dataDir)) tally->failures.push_back(where + p);
    std::string problem;
    if (!reliability::ReadSettings(dataDir, now, &problem)) {
        tally->failures.push_back(where + problem);
        return false;
    }
    for (const auto& [key, want] : std::map<std::string, std::string>{
             {"score", "int64"}, {"soundplay", "int"}, {"soundvolume", "float"}}) {
        auto it = now->types.find(key);
        if (it != now->types.end() && it->second != want)
            tally->failures.push_back(where + "'" + key + "' is stored as " + it->second + ", not " + want);
    }
    for (std::size_t i = 0; i < allowed.size(); ++i) {
        if (allowed[i] != now->values) continue;
        if (i + 1 == allowed.size()) {
            ++tally->latest;
        } else if (i == 0) {
            ++tally->earliest;
        } else {
            ++tally->intermediate;
        }
        return true;
    }
    std::string msg =
        where + "the file holds " + reliability::Describe(now->values) + ", which was never written;";
    msg += " written states were:";
    for (const auto& s : allowed) msg += " " + reliability::Describe(s);
    tally->failures.push_back(msg);
    return false;
}

// --- engine mode -----------------------------------------------------------------------

void Report(int fd, char what, long long step) {
    const std::string line = std::string(1, what) + " " + std::to_string(step) + "\n";
    // A pipe write this small is all or nothing.
    while (::write(fd, line.data(), line.size()) < 0 && errno == EINTR) {
    }
}

float VolumeOf(long long step) {
    return static_cast<float>(step % 11) / 10.0f;
}

Writes WritesOf(long long step) {
    return {{"score", step},
            {"soundplay", static_cast<int>(step % 2)},
            {"soundvolume", static_cast<double>(VolumeOf(step))}};
}

void Writer(const std::string& dataDir, long long first, int fd) {
    // The settings live on a runtime: without one every save is refused and nothing is written.
    engine::Runtime runtime;
    engine::Settings::Open(dataDir);
    engine::Settings& s = engine::Settings::Current();
    const auto start = std::chrono::steady_clock::now();
    for (long long step = first; Seconds(std::chrono::steady_clock::now() - start) < 30; ++step) {
        Report(fd, 'b', step);
        s.SetInt64("score", step);
        s.SetInt("soundplay", static_cast<int>(step % 2));
        s.SetFloat("soundvolume", VolumeOf(step));
        Report(fd, 'e', step);
    }
}

void EngineRound(const Options& o, const std::string& dataDir, int round, std::mt19937_64& rng, Tally* tally,
                 OnDisk* disk) {
    const long long first = static_cast<long long>(round) * 1000000;
    ChildProcess child = ChildProcess::Fork([&](int fd) { Writer(dataDir, first, fd); });
    if (!child.Started()) {
        tally->failures.push_back("cannot fork the writer");
        return;
    }
    std::string reports;
    const double delay = std::uniform_real_distribution<double>(0.0, o.maxDelay)(rng);
    child.ReadReports(delay, &reports);
    const bool endedFirst = child.Exited();
    child.Kill();
    while (child.ReadReports(0.0, &reports)) {
        if (reports.empty() || reports.back() == '\n') break;
    }
    ++tally->kills;
    // The writer saves for half a minute: ending before its kill, it failed.
    if (endedFirst) {
        ++tally->endedFirst;
        tally->failures.push_back("round " + std::to_string(round) + ": the writer ended before its kill");
        return;
    }

    long long begun = -1, ended = -1;
    std::istringstream in(reports);
    for (std::string what; in >> what;) {
        long long step;
        in >> step;
        (what == "b" ? begun : ended) = step;
    }
    if (ended >= first) ++tally->savedRounds;
    // Steps before the last one begun all ended; only the last two can show.
    std::vector<State> allowed;
    if (begun < 0) {
        allowed = {disk->values};
    } else {
        State before = disk->values;
        if (begun > first) {
            for (const auto& [k, v] : WritesOf(begun - 1)) before = reliability::Apply(before, k, v);
        }
        allowed = reliability::StatesOf(before, WritesOf(begun));
        if (ended == begun) allowed = {allowed.back()};
    }
    OnDisk now;
    if (Verify(dataDir, allowed, round, tally, &now)) *disk = now;
}

// --- game mode -------------------------------------------------------------------------

struct Reference {
    Writes writes;
    double seconds = 0;     // the whole run
    double firstSave = -1;  // when the file was first replaced, -1 if never
    double lastSave = -1;
};

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> GameArgs(const Options& o, const std::string& dataDir) {
    return {o.game, "--headless", "--seed", "7",        "--network",
            "off",  "--data-dir", dataDir,  "--script", o.script};
}

// Watches the settings file. A save renames a new file, with a new inode, over it: only that
// counts as a save that completed. Any change at all (a rewrite in place too) times the kills.
class SaveWatch {
public:
    explicit SaveWatch(const std::string& dataDir) : path_((fs::path(dataDir) / "settings.json").string()) {
        Poll();
    }
    struct Seen {
        bool replaced = false;
        bool touched = false;
    };
    Seen Poll() {
        struct stat st {};
        const bool exists = ::stat(path_.c_str(), &st) == 0;
        const ino_t inode = exists ? st.st_ino : 0;
        const timespec mtime = exists ? st.st_mtim : timespec{};
        Seen seen;
        seen.replaced = inode != inode_;
        seen.touched = seen.replaced || mtime.tv_sec != mtime_.tv_sec || mtime.tv_nsec != mtime_.tv_nsec;
        inode_ = inode;
        mtime_ = mtime;
        return seen;
    }

private:
    std::string path_;
    ino_t inode_ = 0;
    timespec mtime_{};
};

void Nap() {
    std::this_thread::sleep_for(std::chrono::microseconds(100));
}

// The same script from the same files, left to finish: its trace lists the writes in order,
// and watching the file shows when in the run they happen.
bool RunReference(const Options& o, const std::string& dataDir, const std::string& work, Reference* ref,
                  std::string* problem) {
    const fs::path dir = fs::path(work) / "reference";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(dataDir, dir / "data", fs::copy_options::recursive);
    auto args = GameArgs(o, (dir / "data").string());
    args.push_back("--trace");
    args.push_back((dir / "trace.jsonl").string());
    SaveWatch watch((dir / "data").string());
    const auto start = std::chrono::steady_clock::now();
    ChildProcess child = ChildProcess::Run(args, (dir / "log").string());
    bool hung = false;
    while (!child.Exited()) {
        const double t = Seconds(std::chrono::steady_clock::now() - start);
        if (watch.Poll().touched) {
            if (ref->firstSave < 0) ref->firstSave = t;
            ref->lastSave = t;
        }
        if (t > 300) {
            hung = true;
            break;
        }
        Nap();
    }
    const int status = child.Kill();
    ref->seconds = Seconds(std::chrono::steady_clock::now() - start);
    if (hung || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *problem = "the reference run failed (" +
                   (hung ? std::string("hung") : "status " + std::to_string(WEXITSTATUS(status))) +
                   "): " + ReadText(dir / "log");
        return false;
    }
    std::istringstream trace(ReadText(dir / "trace.jsonl"));
    for (std::string line; std::getline(trace, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || j.value("event", "") != "settings_write") continue;
        ref->writes.emplace_back(j.value("key", ""), j["value"]);
    }
    return true;
}

void GameRound(const Options& o, const std::string& dataDir, const std::string& work, int round,
               std::mt19937_64& rng, std::map<std::string, Reference>& references, Tally* tally,
               OnDisk* disk) {
    const std::string cacheKey = ReadText(fs::path(dataDir) / "settings.json") + '\0' +
                                 ReadText(fs::path(dataDir) / "leaderboard.json");
    auto it = references.find(cacheKey);
    if (it == references.end()) {
        Reference ref;
        std::string problem;
        if (!RunReference(o, dataDir, work, &ref, &problem)) {
            tally->failures.push_back("kill " + std::to_string(round) + ": " + problem);
            return;
        }
        ++tally->references;
        tally->referenceWrites.push_back(static_cast<int>(ref.writes.size()));
        it = references.emplace(cacheKey, std::move(ref)).first;
    }
    const Reference& ref = it->second;
    // Saves bunch up late in a run, so most kills wait for the first one and land among the
    // rest; a quarter fall anywhere in the run.
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const bool amongSaves = ref.firstSave >= 0 && unit(rng) >= 0.25;
    const double delay =
        amongSaves ? unit(rng) * (ref.lastSave - ref.firstSave + 0.005) : unit(rng) * ref.seconds * 1.05;

    // Every replacement seen was a save that completed, so the file must be at least that far on.
    SaveWatch watch(dataDir);
    std::size_t saves = 0;
    const auto start = std::chrono::steady_clock::now();
    ChildProcess child = ChildProcess::Run(GameArgs(o, dataDir), (fs::path(work) / "game.log").string());
    auto from = start;
    if (amongSaves) {
        while (!child.Exited() && Seconds(std::chrono::steady_clock::now() - start) < 300) {
            const auto seen = watch.Poll();
            saves += seen.replaced;
            if (seen.touched) break;
            Nap();
        }
        from = std::chrono::steady_clock::now();
        ++tally->amongSaves;
    }
    while (Seconds(std::chrono::steady_clock::now() - from) < delay && !child.Exited()) {
        saves += watch.Poll().replaced;
        Nap();
    }
    const bool endedFirst = child.Exited();
    const int status = child.Kill();
    saves += watch.Poll().replaced;
    ++tally->kills;
    if (saves > 0) ++tally->afterASave;
    if (endedFirst) {
        ++tally->endedFirst;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            tally->failures.push_back("kill " + std::to_string(round) + ": the game exited with status " +
                                      std::to_string(WEXITSTATUS(status)) + " before the kill");
    }
    auto states = reliability::StatesOf(disk->values, ref.writes);
    states.erase(states.begin(),
                 states.begin() + static_cast<std::ptrdiff_t>(std::min(saves, states.size() - 1)));
    OnDisk now;
    if (Verify(dataDir, states, round, tally, &now)) *disk = now;
}

// --- pair mode --------------------------------------------------------------------------

int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

void PairRound(const Options& o, const std::string& dataDir, const std::string& work, int round,
               std::mt19937_64& rng, std::map<std::string, Reference>& references, Tally* tally,
               OnDisk* disk) {
    const std::string where = "kill " + std::to_string(round) + ": ";
    const std::string cacheKey = ReadText(fs::path(dataDir) / "settings.json") + '\0' +
                                 ReadText(fs::path(dataDir) / "leaderboard.json");
    auto it = references.find(cacheKey);
    if (it == references.end()) {
        Reference ref;
        std::string problem;
        if (!RunReference(o, dataDir, work, &ref, &problem)) {
            tally->failures.push_back(where + problem);
            return;
        }
        ++tally->references;
        tally->referenceWrites.push_back(static_cast<int>(ref.writes.size()));
        it = references.emplace(cacheKey, std::move(ref)).first;
    }
    const Reference& ref = it->second;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double span = ref.seconds * 1.05;
    const double startSecond = unit(rng) * ref.seconds * 0.5;
    const double killAt[2] = {unit(rng) * span, startSecond + unit(rng) * span};

    const std::string logs[2] = {(fs::path(work) / "first.log").string(),
                                 (fs::path(work) / "second.log").string()};
    for (const auto& log : logs) fs::remove(log);
    std::vector<ChildProcess> games;
    games.reserve(2);
    games.push_back(ChildProcess::Run(GameArgs(o, dataDir), logs[0]));
    bool killed[2] = {false, false};
    const auto start = std::chrono::steady_clock::now();
    while (!(killed[0] && killed[1])) {
        const double t = Seconds(std::chrono::steady_clock::now() - start);
        if (games.size() == 1 && t >= startSecond) {
            if (!killed[0]) ++tally->bothRunning;
            games.push_back(ChildProcess::Run(GameArgs(o, dataDir), logs[1]));
        }
        for (std::size_t i = 0; i < games.size(); ++i) {
            if (killed[i] || t < killAt[i]) continue;
            const bool endedFirst = games[i].Exited();
            const int status = games[i].Kill();
            killed[i] = true;
            ++tally->kills;
            if (endedFirst) {
                ++tally->endedFirst;
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                    tally->failures.push_back(where + "a game exited with status " +
                                              std::to_string(WEXITSTATUS(status)) +
                                              " before the kill: " + ReadText(logs[i]));
            }
        }
        Nap();
    }
    for (const auto& log : logs) {
        const std::string text = ReadText(log);
        const int held = Occurrences(text, "another game is using the data directory");
        tally->readOnlyGames += held > 0;
        if (held > 1)
            tally->failures.push_back(where + "a game said more than once that it runs without saving");
        if (text.find("not saved") != std::string::npos || text.find("unusable") != std::string::npos)
            tally->failures.push_back(where + "a game warned: " + text);
    }
    // Whichever game held the directory, the file is a state its run passes through, from the
    // round's start: never torn, never an older state written back.
    OnDisk now;
    if (Verify(dataDir, reliability::StatesOf(disk->values, ref.writes), round, tally, &now)) *disk = now;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, &o)) return 2;
    if (!o.seeded)
        o.seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::mt19937_64 rng(o.seed);
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);

    const bool ownWork = o.work.empty();
    if (ownWork) {
        std::string tmpl = (fs::temp_directory_path() / "save-kill-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) {
            std::perror("mkdtemp");
            return 1;
        }
        o.work = tmpl;
    }
    const std::string dataDir = (fs::path(o.work) / "data").string();
    fs::create_directories(dataDir);
    if (!o.game.empty()) {
        o.game = fs::absolute(o.game).string();
        o.script = fs::absolute(o.script).string();
    }

    Tally tally;
    OnDisk disk;
    std::map<std::string, Reference> references;
    const auto start = std::chrono::steady_clock::now();
    // The first failure ends the run: the next start would keep the bad file aside and go on.
    for (int round = 1; round <= o.kills && tally.failures.empty(); ++round) {
        if (o.engine) {
            EngineRound(o, dataDir, round, rng, &tally, &disk);
        } else if (o.pair) {
            PairRound(o, dataDir, o.work, round, rng, references, &tally, &disk);
        } else {
            GameRound(o, dataDir, o.work, round, rng, references, &tally, &disk);
        }
    }

    std::cout << (o.engine ? "engine writer"
                  : o.pair ? "two games"
                           : "game")
              << ", seed " << o.seed << ", " << (o.pair ? std::to_string(o.kills) + " rounds, " : "")
              << tally.kills << " kills in "
              << static_cast<int>(Seconds(std::chrono::steady_clock::now() - start)) << " s";
    if (tally.endedFirst) std::cout << " (" << tally.endedFirst << " ran to the end first)";
    if (o.engine) {
        std::cout << "\nrounds with a save finished before the kill " << tally.savedRounds
                  << "\nthe file held the latest state that could be saved " << tally.latest
                  << " times, an earlier one " << tally.intermediate << ", the earliest " << tally.earliest;
    } else if (o.pair) {
        std::cout << "\nrounds with both games running " << tally.bothRunning
                  << ", games that ran without saving " << tally.readOnlyGames << ", reference runs "
                  << tally.references;
    } else {
        std::cout << "\nkills timed from the run's first save " << tally.amongSaves
                  << ", kills after a save was seen " << tally.afterASave << ", reference runs "
                  << tally.references << " (settings writes:";
        for (int n : tally.referenceWrites) std::cout << ' ' << n;
        std::cout << ")";
    }
    std::cout << "\nkills inside a save (temporary file left): " << tally.cutSaves;
    std::cout << "\nlast state: " << reliability::Describe(disk.values) << "\n";
    for (const auto& f : tally.failures) std::cout << "FAIL: " << f << '\n';
    if (o.engine && tally.failures.empty() && tally.savedRounds == 0) {
        std::cout << "FAIL: the writer never finished a save\n";
        tally.failures.push_back("no saves");
    }
    if (!o.engine && tally.failures.empty() &&
        std::all_of(tally.referenceWrites.begin(), tally.referenceWrites.end(),
                    [](int n) { return n == 0; })) {
        std::cout << "FAIL: the script never made the game save its settings\n";
        tally.failures.push_back("no saves");
    }
    if (ownWork && tally.failures.empty()) fs::remove_all(o.work);
    if (!tally.failures.empty()) std::cout << "files kept in " << o.work << '\n';
    return tally.failures.empty() ? 0 : 1;
}
