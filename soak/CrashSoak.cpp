// Kills a real game process at random moments while it writes hard, and checks what the save file
// kept: SQLite's integrity check and every write the game had confirmed before it died.
//
//   deskforge_soak --game PATH [--kills N] [--seconds S] [--seed N] [--dir DIR] [--disk-image SHIM]
//                  [--longest-ms N]
//
// Each round starts the headless game over the same data folder. The first round sets up a
// company of five working employees at the second office; every round opens the office, so the
// game's own ticks write too. Meanwhile the console writes batches of values, runs a few frames
// (a write is on disk once its frame has ended) and reads the last value back: the answer proves
// the batch complete. A random moment later the process gets SIGKILL. Then the save file must pass
// PRAGMA integrity_check, hold for every key a value at least as new as the last confirmed batch,
// and the next start of the game must find it readable.
//
// With --disk-image (the deskforge_disk_image library), every kill is also a power cut: the game
// runs with the library preloaded, which keeps a copy of each file as it stood at its last sync,
// and that copy must pass the same check, holding every batch confirmed up to 2 real seconds
// before the cut. The loss is the confirmed batches it lacks, in game seconds (the headless game
// runs faster than real time, so this is more than the player's 2 seconds would be) and in real
// seconds (from the first lost batch's confirmation to the cut).
//
// Prints one summary line: rounds, kills, integrity failures, lost writes, crashes (the game
// ending by itself, by another signal, or with an error line), completed writes, power cuts
// survived and failed and the largest loss, peak memory. Exit code 0 when nothing failed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kKeys = 16;           // values written per batch
constexpr int kFramesPerBatch = 6;  // the ticks come every 60 frames
constexpr int kInFlight = 4;        // batches sent ahead, so the game is never idle waiting

struct Options {
    std::string game;
    std::string dir = "soak-work";
    long kills = 20;
    double seconds = 0;  // when given, rounds go on until this much time has passed
    unsigned seed = 1;
    std::string diskImage;  // the library that keeps what was synced; empty: no power cuts
    int longestMs = 600;    // the latest moment of a kill after a round's start
};

// The most a power cut may cost: the store syncs at least once a real second, and the last frames
// and the pipe to the soak add a little.
constexpr double kMaxPowerCutLossSeconds = 2.0;

struct Totals {
    long rounds = 0, kills = 0, integrityFailures = 0, lostWrites = 0, crashes = 0;
    long long completedWrites = 0;
    long peakKb = 0;
    long powerCuts = 0, powerCutFailures = 0;
    double worstGameLoss = 0.0, worstRealLoss = 0.0;
};

std::string Key(int k) {
    return "soak:" + std::to_string(k);
}

std::string SetupScript() {
    std::ostringstream s;
    s << "set int Level 1\nset int Revenue 1000000000\n";
    for (int slot = 0; slot < 5; ++slot) {
        for (const char* item : {"Desk_Id:", "Chair_Id:", "Keyboard_Id:", "Computer_Id:", "Employee_Id:"})
            s << "set int " << item << slot << " 1\n";
        // Motivated enough never to resign in the hours of a soak run.
        s << "set float Motivation:" << slot << " 1000000\n";
        s << "set string EmployeeProject:" << slot << " " << slot + 1 << ",\n";
    }
    s << "set string Project_Ids: 1,2,3,4,5,\nset int ProjectNumber 5\n";
    for (int p = 1; p <= 5; ++p) s << "set int \"Project:" << p << " timeline\" 2000000000\n";
    return s.str();
}

// The newest value of each soak key in the save file, and whether the file passes its check.
struct Verdict {
    bool intact = false;
    std::string problem;
    std::vector<long long> values = std::vector<long long>(kKeys, 0);
};

Verdict Inspect(const std::string& file) {
    Verdict v;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        v.problem = "cannot open: " + std::string(db ? sqlite3_errmsg(db) : "?");
        sqlite3_close(db);
        return v;
    }
    sqlite3_stmt* s = nullptr;
    std::string check;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK)
        while (sqlite3_step(s) == SQLITE_ROW)
            check += std::string(check.empty() ? "" : "; ") +
                     reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    v.intact = check == "ok";
    if (!v.intact) v.problem = "integrity_check: " + (check.empty() ? sqlite3_errmsg(db) : check);
    if (sqlite3_prepare_v2(db, "SELECT ival FROM prefs WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
        for (int k = 0; k < kKeys; ++k) {
            const std::string key = Key(k);
            sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(s) == SQLITE_ROW) v.values[k] = sqlite3_column_int64(s, 0);
            sqlite3_reset(s);
        }
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return v;
}

struct Child {
    pid_t pid = -1;
    int in = -1, out = -1;
};

Child Spawn(const Options& o, unsigned seed) {
    int toGame[2], fromGame[2];
    if (pipe(toGame) != 0 || pipe(fromGame) != 0) {
        std::perror("deskforge_soak: pipe");
        std::exit(2);
    }
    const std::string data = o.dir + "/data";
    const std::string err = o.dir + "/stderr.txt";
    const std::string seedText = std::to_string(seed);
    const std::string image = o.dir + "/image";
    const pid_t pid = fork();
    if (pid == 0) {
        if (!o.diskImage.empty()) {
            setenv("LD_PRELOAD", o.diskImage.c_str(), 1);
            setenv("DESKFORGE_DISK_IMAGE", image.c_str(), 1);
            std::error_code ec;
            setenv("DESKFORGE_DISK_SOURCE", fs::weakly_canonical(data, ec).c_str(), 1);
            // Under the sanitizers their runtime would otherwise insist on being loaded first.
            const char* asan = getenv("ASAN_OPTIONS");
            setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":verify_asan_link_order=0").c_str(), 1);
        }
        dup2(toGame[0], 0);
        dup2(fromGame[1], 1);
        const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (errFd >= 0) dup2(errFd, 2);
        for (int fd : {toGame[0], toGame[1], fromGame[0], fromGame[1]}) close(fd);
        execl(o.game.c_str(), o.game.c_str(), "--headless", "--data-dir", data.c_str(), "--seed",
              seedText.c_str(), "--script", "-", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(toGame[0]);
    close(fromGame[1]);
    signal(SIGPIPE, SIG_IGN);
    return {pid, toGame[1], fromGame[0]};
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string Tail(const std::string& file) {
    std::ifstream in(file);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    return all.size() > 400 ? all.substr(all.size() - 400) : all;
}

// One round: start, write until the chosen moment, kill, check. Returns false on any failure.
// The disk after a power cut at the kill: what the game had synced. True when it survived.
// `before`: what the disk held when the round started.
bool PowerCut(const Options& o, long long before, long long confirmed,
              const std::map<long long, Clock::time_point>& confirmedAt, Clock::time_point cut, Totals& t) {
    ++t.powerCuts;
    const std::string after = o.dir + "/after-power-cut";
    std::error_code ec;
    fs::remove_all(after, ec);
    fs::copy(o.dir + "/image", after, ec);
    const Verdict v = Inspect(after + "/prefs.sqlite");
    long long kept = confirmed;
    for (long long value : v.values) kept = std::min(kept, value);
    const double gameLoss = static_cast<double>(confirmed - kept) * kFramesPerBatch / 60.0;
    double realLoss = 0.0;
    if (const auto first = confirmedAt.upper_bound(kept); kept < confirmed && first != confirmedAt.end())
        realLoss = std::chrono::duration<double>(cut - first->second).count();
    t.worstGameLoss = std::max(t.worstGameLoss, gameLoss);
    t.worstRealLoss = std::max(t.worstRealLoss, realLoss);
    if (v.intact && kept >= before && realLoss <= kMaxPowerCutLossSeconds) return true;
    ++t.powerCutFailures;
    std::cerr << "deskforge_soak: round " << t.rounds << ": after a power cut "
              << (v.intact ? "" : v.problem + "; ") << "the save holds batch " << kept << " of " << confirmed
              << ", " << realLoss << " s lost\n";
    return false;
}

bool Round(const Options& o, std::mt19937& rng, long long& sent, long long& confirmed, Totals& t) {
    ++t.rounds;
    // The machine starts again with what the last round left on its disk, all of it synced.
    if (!o.diskImage.empty()) {
        std::error_code ec;
        fs::remove_all(o.dir + "/image", ec);
        fs::create_directories(o.dir + "/image");
        for (const char* file : {"prefs.sqlite", "prefs.sqlite-wal"})
            fs::copy_file(o.dir + "/data/" + file, o.dir + "/image/" + file, ec);
    }
    std::map<long long, Clock::time_point> confirmedAt;
    Child c = Spawn(o, static_cast<unsigned>(rng()));
    // The company again every round: a kill during the first set-up must not leave the rest idle.
    std::string script = SetupScript() + "log\nclick StartBusiness\n";
    bool ok = WriteAll(c.in, script);

    const auto killAt =
        Clock::now() + std::chrono::milliseconds(std::uniform_int_distribution<int>(30, o.longestMs)(rng));
    long long roundConfirmed = confirmed;
    int inFlight = 0;
    std::string pending;
    std::string failure;
    bool firstLine = true;
    bool ended = false;
    while (ok && !ended) {
        while (inFlight < kInFlight) {
            ++sent;
            std::string batch;
            for (int k = 0; k < kKeys; ++k) batch += "set int " + Key(k) + " " + std::to_string(sent) + "\n";
            batch += "frames " + std::to_string(kFramesPerBatch) + "\nget int " + Key(kKeys - 1) + "\n";
            if (!WriteAll(c.in, batch)) break;
            ++inFlight;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(killAt - Clock::now()).count();
        if (left <= 0) break;
        pollfd p{c.out, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        char buf[4096];
        const ssize_t n = read(c.out, buf, sizeof buf);
        if (n <= 0) {
            ended = true;
            break;
        }
        pending.append(buf, static_cast<size_t>(n));
        for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
            const std::string line = pending.substr(0, nl);
            if (firstLine) {
                firstLine = false;  // the start-up log: the save file must have opened cleanly
                if (line.find("Preference store") != std::string::npos) failure = "at start: " + line;
                continue;
            }
            if (line.rfind("error:", 0) == 0) {
                failure = line;
                continue;
            }
            const long long value = std::atoll(line.c_str());
            if (value > roundConfirmed) confirmedAt.emplace(value, Clock::now());
            roundConfirmed = std::max(roundConfirmed, value);
            --inFlight;
        }
    }
    const long long before = confirmed;
    const Clock::time_point cut = Clock::now();
    if (!ended) kill(c.pid, SIGKILL);
    close(c.in);
    close(c.out);
    int status = 0;
    rusage usage{};
    wait4(c.pid, &status, 0, &usage);
    t.peakKb = std::max(t.peakKb, usage.ru_maxrss);
    bool good = true;
    if (ended || !WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL || !failure.empty()) {
        ++t.crashes;
        good = false;
        std::cerr << "deskforge_soak: round " << t.rounds << ": the game "
                  << (WIFSIGNALED(status) ? "died of signal " + std::to_string(WTERMSIG(status))
                                          : "exited with " + std::to_string(WEXITSTATUS(status)))
                  << (failure.empty() ? "" : " (" + failure + ")") << "; its standard error ends:\n"
                  << Tail(o.dir + "/stderr.txt") << "\n";
    } else {
        ++t.kills;
    }
    t.completedWrites += (roundConfirmed - confirmed) * kKeys;
    confirmed = roundConfirmed;
    if (!o.diskImage.empty() && !ended) good = PowerCut(o, before, confirmed, confirmedAt, cut, t) && good;

    const Verdict v = Inspect(o.dir + "/data/prefs.sqlite");
    if (!v.intact) {
        ++t.integrityFailures;
        good = false;
        std::cerr << "deskforge_soak: round " << t.rounds << ": " << v.problem << "\n";
    }
    for (int k = 0; k < kKeys; ++k) {
        if (v.values[k] < confirmed || v.values[k] > sent) {
            ++t.lostWrites;
            good = false;
            std::cerr << "deskforge_soak: round " << t.rounds << ": " << Key(k) << " holds " << v.values[k]
                      << ", confirmed " << confirmed << ", sent up to " << sent << "\n";
        }
    }
    return good;
}

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--game")
            o.game = value;
        else if (flag == "--dir")
            o.dir = value;
        else if (flag == "--kills")
            o.kills = std::atol(value.c_str());
        else if (flag == "--seconds")
            o.seconds = std::atof(value.c_str());
        else if (flag == "--seed")
            o.seed = static_cast<unsigned>(std::atol(value.c_str()));
        else if (flag == "--longest-ms")
            o.longestMs = std::max(31, std::atoi(value.c_str()));
        else if (flag == "--disk-image")
            o.diskImage = fs::absolute(value).string();
        else
            return false;
    }
    return argc % 2 == 1 && !o.game.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        std::cerr << "usage: deskforge_soak --game PATH [--kills N] [--seconds S] [--seed N] [--dir DIR]"
                     " [--disk-image SHIM] [--longest-ms N]\n";
        return 2;
    }
    std::error_code ec;
    fs::remove_all(o.dir, ec);
    fs::create_directories(o.dir);
    std::mt19937 rng(o.seed);
    Totals t;
    long long sent = 0, confirmed = 0;
    const auto start = Clock::now();
    auto more = [&] {
        if (o.seconds > 0) return std::chrono::duration<double>(Clock::now() - start).count() < o.seconds;
        return t.rounds < o.kills;
    };
    while (more()) {
        Round(o, rng, sent, confirmed, t);
        if (o.seconds > 0 && t.rounds % 100 == 0)
            std::cerr << "deskforge_soak: " << t.rounds << " rounds, " << t.completedWrites
                      << " completed writes\n";
    }
    std::cout << "rounds " << t.rounds << ", kills " << t.kills << ", integrity failures "
              << t.integrityFailures << ", lost writes " << t.lostWrites << ", crashes " << t.crashes
              << ", completed writes " << t.completedWrites;
    if (!o.diskImage.empty())
        std::cout << ", power cuts survived " << t.powerCuts - t.powerCutFailures << " of " << t.powerCuts
                  << ", largest power-cut loss " << std::fixed << std::setprecision(1) << t.worstGameLoss
                  << " game s (" << std::setprecision(2) << t.worstRealLoss << " s real)";
    std::cout << ", peak memory " << std::fixed << std::setprecision(1) << t.peakKb / 1024.0 << " MB\n";
    const bool clean = t.integrityFailures == 0 && t.lostWrites == 0 && t.crashes == 0 &&
                       t.powerCutFailures == 0 && t.kills > 0;
    return clean ? 0 : 1;
}
