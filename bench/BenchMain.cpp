// The benchmark table: the Google Benchmark runs (frames, store writes, path queries), one game
// hour in a process of its own, and starts of the program, each beside its peer in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "bench/BenchSupport.h"
#include "bench/Hour.h"
#include "bench/Paths.h"
#include "bench/Start.h"

namespace {

// Turns benchmark runs, a simulated game hour and timed program starts into one table of measured
// values, targets and verdicts. main lets the library run first, and Collector keeps one Measured
// for each trimmed benchmark name. The row functions look their benchmarks up by those names,
// derive differences or ratios between peers, and hand finished rows to bench::AddRow. PrintTable
// reads these rows back, so it has to run after every row function. A filtered-out or failed
// benchmark usually costs its own row or a part of one, while the rest of the table still appears.
struct Measured {
    double nsPerIteration = 0.0;
    double cpuNsPerIteration = 0.0;
    double itemsPerSecond = 0.0;
    // This and rowsAFrame come from counters a benchmark sets itself, and stay 0 for a run that
    // sets none.
    double writesAFrame = 0.0;
    double rowsAFrame = 0.0;
    std::string label;
    // Starts as true, so an entry counts as failed until a real run has been copied into it.
    bool failed = true;
};

// Keeps every run for the table and says on standard error what it is doing.
class Collector : public benchmark::BenchmarkReporter {
public:
    // Returning true lets the library go on to the runs; false would stop it before the first one.
    // Nothing is printed here, so the library's usual context lines don't appear.
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            Measured m;
            m.failed = run.error_occurred;
            // The adjusted time is per iteration but in the run's own unit. Dividing by the unit's
            // multiplier gives seconds, and 1e9 turns those into nanoseconds: 2.5 in microseconds
            // is 2.5 / 1e6 * 1e9 = 2500 ns. Benchmarks with different units can thus be compared
            // directly.
            m.nsPerIteration =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
            m.cpuNsPerIteration =
                run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
            // A counter exists only if the benchmark set it, so each is searched for rather than
            // indexed, and a missing one leaves the field at 0.
            const auto items = run.counters.find("items_per_second");
            if (items != run.counters.end()) m.itemsPerSecond = items->second;
            const auto perFrame = run.counters.find("writes_a_frame");
            if (perFrame != run.counters.end()) m.writesAFrame = perFrame->second;
            const auto rows = run.counters.find("rows_a_frame");
            if (rows != run.counters.end()) m.rowsAFrame = rows->second;
            m.label = run.report_label;
            // Without the "/min_time:..." that some names carry.
            results[run.benchmark_name().substr(0, run.benchmark_name().find('/'))] = m;
            // Progress goes to standard error, which keeps standard output for the table. The full
            // name is shown here, including the suffix that the map key drops.
            std::fprintf(stderr, "  %-40s %12.3f us%s\n", run.benchmark_name().c_str(),
                         m.nsPerIteration / 1e3, m.failed ? "  (failed)" : "");
        }
    }
    // Keyed by the name up to its first slash; a later run with the same key replaces the earlier
    // one.
    std::map<std::string, Measured> results;
};

// The reason is used only when the target was missed; a met target reads just "met".
std::string Verdict(bool met, const std::string& why) {
    return met ? "met" : "NOT MET: " + why;
}

// What held up the slowest frames, told apart by the same hour with the store in memory.
std::string Why(const bench::HourFigures& inMemory, const std::string& load) {
    const std::string memory =
        "the same hour with the store in memory: " + bench::Fixed(inMemory.worstUs / 1e3, 3) + " ms worst, " +
        std::to_string(inMemory.overTwoMs) + " frames > 2 ms";
    // The in-memory hour has no disk to wait for, so a frame over 2 ms there can't be blamed on
    // commits. A worst frame of 2500 us in memory blames the machine; one of 900 us leaves the
    // disk as the explanation. The limit is the same 2 ms the hour's row is judged by.
    if (inMemory.worstUs > 2000.0)
        return "the machine held up frames whatever the store (load " + load + "); " + memory;
    return "commits waited for the disk while the store's thread synced a checkpoint (load " + load +
           "; headless frames run back to back, so a checkpoint overlaps the next commits); " + memory;
}

// Microseconds a frame of a run, or below 0 when it did not run.
double FrameUs(const Collector& c, const char* name) {
    // Uses find because indexing would insert an entry, which a const collector doesn't allow.
    // Callers test for >= 0 before using the figure, so -1 never reaches the table.
    const auto it = c.results.find(name);
    return it == c.results.end() || it->second.failed ? -1.0 : it->second.nsPerIteration / 1e3;
}

// Each frame row depends only on its own benchmark; the peers just add a breakdown when they ran
// too. The hour's rows come last because the function returns early without them.
void FrameRows(const Collector& c, const bench::HourFigures& hour, const bench::HourFigures& inMemory,
               const std::string& load, bool hourWanted) {
    const double staffed = FrameUs(c, "BM_Office3StaffedFrame");
    const double memory = FrameUs(c, "BM_Office3StaffedFrameInMemory");
    const double empty = FrameUs(c, "BM_Office3EmptyFrame");
    const double firstSession = FrameUs(c, "BM_Office3FirstSessionFrame");
    const double home = FrameUs(c, "BM_HomeFrame");
    if (staffed >= 0.0) {
        std::string measured = bench::Fixed(staffed, 2) + " us/frame";
        std::string cost = "one Step() of the real Office3 built by its scene builders, nobody drawing";
        // The split needs both peers, as each part is a difference between two runs. With 1.2 us
        // empty, 2.5 in memory and 3.1 on disk, the employees cost 1.3 and the commits 0.6, which
        // add up to 3.1 again. Noise between runs can make a small part negative.
        if (empty >= 0.0 && memory >= 0.0) {
            measured += " = empty office " + bench::Fixed(empty, 2) + " + five employees " +
                        bench::Fixed(memory - empty, 2) + " + SQLite's commits " +
                        bench::Fixed(staffed - memory, 2);
            cost +=
                "; employees: their behaviours, look-ahead rays, agents, animation and bodies' walk and "
                "heading, and the ticks' rules; commits: the staffed frame on disk less the same in memory";
        }
        bench::AddRow(
            {"Office3 staffed frame (5 employees typing, SQLite on disk)", measured,
             "<= 4 us (peer: empty Office3)",
             Verdict(staffed <= 4.0, "the frame's own work costs more than the budget"),
             cost + "; store in " + bench::DataRoot() + " (" + bench::FileSystemOf(bench::DataRoot()) + ")"});
    }
    if (empty >= 0.0)
        bench::AddRow({"Office3 empty frame (no desk bought, SQLite on disk)",
                       bench::Fixed(empty, 2) + " us/frame", "<= 2 us",
                       Verdict(empty <= 2.0, "the office's own frame costs more than the budget"),
                       "the scene, its UI's layout, the ticks with nobody at work"});
    if (firstSession >= 0.0) {
        std::string measured = bench::Fixed(firstSession, 2) + " us/frame";
        // The guide's share is the first-session frame less the empty one, for example 1.9 - 1.2 =
        // 0.7 us. The verdict still judges the whole frame.
        if (empty >= 0.0)
            measured += " = empty office " + bench::Fixed(empty, 2) + " + the guide " +
                        bench::Fixed(firstSession - empty, 2);
        bench::AddRow({"Office3 first-session frame (a new company, the guide leading)", measured,
                       "<= 2 us (peer: empty Office3)",
                       Verdict(firstSession <= 2.0, "the guide costs more than the office's budget leaves"),
                       "the empty office of a company that never took a project: the guide's card and "
                       "its ring on the Shop's control, the pointer at rest"});
    }
    if (home >= 0.0)
        bench::AddRow({"home screen frame", bench::Fixed(home, 2) + " us/frame", "<= 0.5 us",
                       Verdict(home <= 0.5, "the home screen's frame costs more than the budget"),
                       "the home scene's behaviours and its UI's layout, the pointer at rest"});
    // An hour that wasn't asked for leaves no row, whereas one that was asked for and failed gets
    // a NOT MET row below.
    if (!hourWanted) return;
    if (!hour.ok) {
        bench::AddRow(
            {"worst frame over one game hour", "could not run", "<= 2 ms", "NOT MET: no figures", ""});
        return;
    }
    bench::AddRow({"worst frame over one game hour (216,000 frames, SQLite)",
                   bench::Fixed(hour.worstUs / 1e3, 3) + " ms worst, " + bench::Fixed(hour.meanUs, 2) +
                       " us mean; " + std::to_string(hour.overBudget) + " frames > 16.7 ms, " +
                       std::to_string(hour.overTwoMs) + " > 2 ms",
                   "<= 2 ms", Verdict(hour.worstUs <= 2000.0, Why(inMemory, load)),
                   "Office3 staffed, own process; " + std::to_string(hour.typing) + " typing at the end; " +
                       std::to_string(hour.checkpoints) + " checkpoints on the store's thread; store on " +
                       hour.fileSystem + "; machine load " + load});
    // The peak is in kilobytes, so 7168 is printed as 7.0 MB. It has no verdict and is there to be
    // compared by eye.
    bench::AddRow({"peak memory of a game hour",
                   bench::Fixed(static_cast<double>(hour.peakKb) / 1024.0, 1) + " MB", "print it (was 7 MB)",
                   "", "maximum resident set of the hour's process"});
}

void StoreRows(const Collector& c) {
    const auto batched = c.results.find("BM_StoreWritesBatchedPerFrame");
    const auto raw = c.results.find("BM_RawSqliteOneTransactionPerFrame");
    const auto each = c.results.find("BM_RawSqliteOneTransactionPerWrite");
    const auto file = c.results.find("BM_WholeFileRewriteWithFsyncPerWrite");
    // The rows below mix figures from all four benchmarks, so a filter that leaves out one of them
    // drops the whole store section, the read row included.
    if (batched == c.results.end() || raw == c.results.end() || each == c.results.end() ||
        file == c.results.end())
        return;
    const Measured& b = batched->second;
    const Measured& r = raw->second;
    // Time of the store over time of SQLite by hand for the same rows: below 1 is faster.
    const double ratio = r.nsPerIteration > 0.0 ? b.nsPerIteration / r.nsPerIteration : 0.0;
    // CPU time is judged separately because work moved to the checkpoint thread could shorten the
    // elapsed time without becoming cheaper. A store at 1.2 x time but 1.7 x CPU misses the
    // target.
    const double cpuRatio = r.cpuNsPerIteration > 0.0 ? b.cpuNsPerIteration / r.cpuNsPerIteration : 0.0;
    bench::AddRow(
        {"store: a frame's writes (" + bench::Fixed(b.writesAFrame, 0) + " writes, " +
             bench::Fixed(r.rowsAFrame, 0) + " rows, one transaction)",
         bench::Fixed(b.nsPerIteration / 1e3, 1) + " us (CPU " + bench::Fixed(b.cpuNsPerIteration / 1e3, 1) +
             " us with its checkpoint thread) / raw SQLite " + bench::Fixed(r.nsPerIteration / 1e3, 1) +
             " us (CPU " + bench::Fixed(r.cpuNsPerIteration / 1e3, 1) + " us) = " + bench::Fixed(ratio, 2) +
             " x time, " + bench::Fixed(cpuRatio, 2) + " x CPU",
         "<= 1.5 x raw SQLite, time and CPU",
         Verdict(ratio <= 1.5 && cpuRatio <= 1.5, "the store's own work on top of SQLite's"),
         "the writes of the staffed Office3 project tick frame, replayed; the peer writes the same rows "
         "through the same statement in one transaction; WAL, synchronous=NORMAL; files in " +
             bench::DataRoot() + " (" + bench::FileSystemOf(bench::DataRoot()) + ")"});
    const double perWrite = each->second.itemsPerSecond, whole = file->second.itemsPerSecond;
    const double batchedRate = b.itemsPerSecond;
    bench::AddRow({"store writes per second, against writing each alone",
                   bench::Fixed(batchedRate, 0) + " batched / " + bench::Fixed(perWrite, 0) +
                       " raw SQLite, a transaction each / " + bench::Fixed(whole, 0) +
                       " whole file + fsync each",
                   "", "", "what batching a frame's writes buys; not the same work, so no target"});
    const auto read = c.results.find("BM_StoreRead");
    const auto select = c.results.find("BM_RawSqliteSelect");
    // Both reads are needed for the comparison. They are shown in nanoseconds, without the
    // division by 1e3 used for the slower rows.
    if (read != c.results.end() && select != c.results.end())
        bench::AddRow({"store read",
                       bench::Fixed(read->second.nsPerIteration, 1) + " ns (raw SQLite select " +
                           bench::Fixed(select->second.nsPerIteration, 1) + " ns)",
                       "", "", "reads are served from the copy in memory"});
}

void PathRows(const Collector& c) {
    const auto ours = c.results.find("BM_PathQueryOffice3Ours");
    const auto cells = c.results.find("BM_PathQueryOffice3Cells");
    const auto detour = c.results.find("BM_PathQueryOffice3Detour");
    // Only our own search is required; the cells and Detour figures are added when present.
    if (ours == c.results.end()) return;
    const bench::PathFacts& facts = bench::Facts();
    const double o = ours->second.nsPerIteration / 1e3;
    std::string measured = bench::Fixed(o, 2) + " us ours";
    if (cells != c.results.end())
        measured += " (cells alone " + bench::Fixed(cells->second.nsPerIteration / 1e3, 1) + " us)";
    // Stands as the verdict unless a successful Detour run replaces it below.
    std::string verdict = "no Detour in this build";
    if (detour != c.results.end() && !detour->second.failed) {
        const double d = detour->second.nsPerIteration / 1e3;
        measured += " / " + bench::Fixed(d, 2) + " us Detour = " + bench::Fixed(o / d, 2) + " x";
        // With Detour at 4 us the limit is 6 us, so 5 us is met and 6.5 us is not.
        verdict = Verdict(o <= 1.5 * d, "the search's own cost");
    }
    char lengths[200];
    // snprintf is bounded by the buffer's size, so a longer text would be cut off rather than
    // overrun it. The lengths sit beside the timings so that speed gained by returning longer
    // paths would show.
    std::snprintf(
        lengths, sizeof lengths,
        "%d queries, total length %.2f ours, %.2f cells alone, %.2f Detour (%d missed); %d corners, "
        "%d Detour polygons",
        facts.queries, facts.oursLength, facts.cellsLength, facts.detourLength, facts.detourMissed,
        facts.corners, facts.detourPolygons);
    bench::AddRow({"path query, Office3 floor, seat to target and back", measured, "ours <= 1.5 x Detour",
                   verdict, lengths});
}

void PoseRow(const Collector& c) {
    const auto it = c.results.find("BM_PoseFiveEmployees");
    if (it == c.results.end() || it->second.failed) return;
    const double us = it->second.nsPerIteration / 1e3;
    // The run's label ends the note, so the benchmark has to set it to text that completes "the
    // five in".
    bench::AddRow({"posing five employees (a frame of their bodies)", bench::Fixed(us, 2) + " us/frame",
                   "<= 50 us", Verdict(us <= 50.0, "the poses' reaches and solves cost more than the budget"),
                   "Office3 a minute after it opened, the five in " + it->second.label});
}

// Expects the three programs side by side in the given folder. Both game programs use the same
// data folder.
void StartRow(const std::string& folder) {
    bench::Folder data("start");
    const std::string game = folder + "/deskforge-headless";
    const std::string windowed = folder + "/deskforge";
    const std::string trivial = folder + "/deskforge_trivial";
    const double g = bench::MedianStartMs({game, "--data-dir", data.path, "--script", "-"}, "scene", 21);
    const double w =
        bench::MedianStartMs({windowed, "--headless", "--data-dir", data.path, "--script", "-"}, "scene", 21);
    const double t = bench::MedianStartMs({trivial}, "scene", 21);
    // A negative median means that program couldn't be started. One failure replaces the whole
    // row, since the three figures are printed together.
    if (g < 0.0 || w < 0.0 || t < 0.0) {
        bench::AddRow({"cold start to the first console answer",
                       "could not start " + game + ", " + windowed + " or " + trivial, "<= 10 ms",
                       "NOT MET: build all three (scripts/bench does)", ""});
        return;
    }
    // Both game programs must stay within 10 ms; the trivial one only shows what starting any
    // process costs here.
    bench::AddRow({"cold start to the first console answer",
                   bench::Fixed(g, 2) + " ms headless program / " + bench::Fixed(w, 2) +
                       " ms windowed program with --headless / " + bench::Fixed(t, 2) +
                       " ms trivial C++ program",
                   "<= 10 ms", Verdict(g <= 10.0 && w <= 10.0, "start-up work beyond the clips"),
                   "median of 21 starts: spawn, answer to \"scene\" on standard input; data folder on " +
                       bench::FileSystemOf(data.path)});
}

void PrintTable() {
    std::printf("\n%-58s | %-70s | %-22s | %s\n", "benchmark", "measured", "target", "verdict");
    std::printf("%s\n", std::string(180, '-').c_str());
    for (const bench::Row& row : bench::Rows()) {
        std::printf("%-58s | %-70s | %-22s | %s\n", row.name.c_str(), row.measured.c_str(),
                    row.target.c_str(), row.verdict.c_str());
        // The empty 58-wide field and three spaces take the place of the name column and its
        // separator, so the note starts under "measured".
        if (!row.note.empty()) std::printf("%-58s   %s\n", "", row.note.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The child modes are handled before the library sees the arguments, as it would reject these
    // flags as unrecognized. The hour's runs below are given /proc/self/exe, which is this same
    // program.
    if (argc > 1 && std::strcmp(argv[1], "--game-hour") == 0) return bench::RunHourChild(true);
    if (argc > 1 && std::strcmp(argv[1], "--game-hour-in-memory") == 0) return bench::RunHourChild(false);
    // A filter picks Google Benchmark runs; the hour and the starts run only when it names them.
    std::string filter;
    // This has to read the filter before Initialize, which removes the flags it recognizes from
    // argv. The prefix is 19 characters long, so "--benchmark_filter=Hour" leaves "Hour"; if the
    // flag is repeated, the last one counts.
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_filter=", 19) == 0) filter = argv[i] + 19;
    // A plain, case-sensitive substring test, not the library's pattern match: "Hour|BM_HomeFrame"
    // includes the hour, "BM_Pose" doesn't, and no filter includes everything.
    auto wanted = [&filter](const char* what) {
        return filter.empty() || filter.find(what) != std::string::npos;
    };
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::fprintf(stderr, "deskforge benchmarks; files in %s (%s)\n", bench::DataRoot().c_str(),
                 bench::FileSystemOf(bench::DataRoot()).c_str());
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    // Read after the benchmarks and before the hours, so it describes the machine as the hours
    // begin.
    const std::string load = bench::LoadAverage();
    if (wanted("Hour")) std::fprintf(stderr, "  one game hour in its own process...\n");
    const bench::HourFigures hour =
        wanted("Hour") ? bench::RunHour("/proc/self/exe", true) : bench::HourFigures{};
    // The second hour runs after the first has returned its figures, so the two don't compete for
    // the machine. It serves only to explain a missed target.
    const bench::HourFigures inMemory =
        wanted("Hour") ? bench::RunHour("/proc/self/exe", false) : bench::HourFigures{};
    FrameRows(collector, hour, inMemory, load, wanted("Hour"));
    StoreRows(collector);
    PathRows(collector);
    PoseRow(collector);
    if (wanted("Start")) {
        std::fprintf(stderr, "  program starts...\n");
        StartRow(bench::ProgramFolder());
    }
    PrintTable();
    benchmark::Shutdown();
    // A missed target shows in the table alone; the exit status remains 0.
    return 0;
}
