#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/store/MemoryPreferenceStore.h"

namespace df {
class Process;
class SqlitePreferenceStore;
class World;
}  // namespace df

namespace bench {

// Where the benchmarks keep their files: $DESKFORGE_BENCH_DIR, else bench-data beside the
// benchmark program (in the build folder, so on the disk the build lives on).
std::string DataRoot();
// A fresh folder under DataRoot, removed when it goes.
struct Folder {
    std::string path;
    explicit Folder(const std::string& name);
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
};
// The kind of file system a folder is on ("ext4", "tmpfs", ...).
std::string FileSystemOf(const std::string& path);
// The machine's load average, which a worst frame depends on as much as on the game.
std::string LoadAverage();
// The folder the running benchmark program lies in.
std::string ProgramFolder();

// The third office with all five desks bought, equipped and staffed, every employee working on a
// project long enough to outlast an hour, opened from the home screen as a player would, over a
// SQLite store in its own folder (or a store in memory), with the real scene builders. Its peers
// open the same office with no desk bought, the same empty office of a company that has never
// taken a project (its first session, where the guide leads to the Shop), or stay on the home
// screen. As in the headless game, nobody draws the frames.
class StaffedOffice {
public:
    enum class Opened { Staffed, Empty, FirstSession, Home };
    explicit StaffedOffice(bool onDisk = true, Opened opened = Opened::Staffed);
    // The frames from now until one that writes to the store, and the writes that frame made, in
    // order, as key and value.
    struct Write {
        std::string key;
        df::MemoryPreferenceStore::Value value;
    };
    std::vector<Write> NextWritingFrame();
    ~StaffedOffice();
    df::World& World() { return *world_; }
    // Checkpoints the SQLite store's thread has made; 0 in memory.
    int Checkpoints() const;
    const std::string& StoreFolder() const { return folder_.path; }
    // Employees whose animation state is "Typing".
    int Typing() const;

private:
    Folder folder_;
    class Tape;
    Tape* tape_ = nullptr;
    df::SqlitePreferenceStore* sqlite_ = nullptr;
    std::unique_ptr<df::Process> process_;
    std::unique_ptr<df::World> world_;
};

// A row of the table printed at the end.
struct Row {
    std::string name;
    std::string measured;
    std::string target;
    std::string verdict;  // "met", "NOT MET: why", or "" when there is no target
    std::string note;     // what it measures, where its files live
};
void AddRow(Row row);
const std::vector<Row>& Rows();
std::string Fixed(double value, int decimals);

}  // namespace bench
