/*
 * Prepares what the benchmarks run on and report: scratch folders, facts about the machine, a
 * ready-made office and a list of result rows. StaffedOffice fills a preference store with a saved
 * company, wraps it in a Tape, passes that on to a Process and steps a World until the office has
 * settled. The game's writes then go through the Tape, which copies them only while
 * NextWritingFrame is looking for them.
 */
#include "bench/BenchSupport.h"

#include <sys/statfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/animation/AnimationController.h"
#include "platform/core/Process.h"
#include "platform/core/World.h"
#include "platform/fake/TestServices.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "platform/ui/Ui.h"
#include "scenes/Scenes.h"
#include "state/Keys.h"

using namespace df::game;

namespace bench {

namespace fs = std::filesystem;

std::string ProgramFolder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path().string() : self.parent_path().string();
}

// An unset variable and an empty one both lead to bench-data. A failure to create the folder is
// not reported here; it shows when Folder cannot make its own folder inside.
std::string DataRoot() {
    const char* dir = std::getenv("DESKFORGE_BENCH_DIR");
    const std::string root = dir && *dir ? std::string(dir) : ProgramFolder() + "/bench-data";
    std::error_code ec;
    fs::create_directories(root, ec);
    return root;
}

std::string LoadAverage() {
    FILE* f = std::fopen("/proc/loadavg", "r");
    if (!f) return "unknown";
    char text[64] = {};
    const bool read = std::fgets(text, sizeof text, f) != nullptr;
    std::fclose(f);
    std::string line = read ? text : "unknown";
    // The first three figures: over 1, 5 and 15 minutes.
    size_t at = 0;
    // Each pass moves to the next space: in "0.52 0.58 0.59 1/467 999" that is 4, 9, then 14, and
    // the cut keeps the three figures. "unknown" has no space, so the loop stops at npos and the
    // whole word stays.
    for (int i = 0; i < 3 && at != std::string::npos; ++i) at = line.find(' ', at + 1);
    return line.substr(0, at) + " on " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " cores";
}

Folder::Folder(const std::string& name) {
    std::string pattern = DataRoot() + "/" + name + "-XXXXXX";
    // mkdtemp replaces the six X's in place, so it needs the string's own buffer. On failure path
    // stays empty, which the destructor checks.
    if (mkdtemp(pattern.data())) path = pattern;
}

Folder::~Folder() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
}

std::string FileSystemOf(const std::string& path) {
    struct statfs info {};
    if (statfs(path.c_str(), &info) != 0) return "unknown";
    // f_type is signed on common platforms; the cast lets it compare equal to constants with the
    // top bit set.
    switch (static_cast<unsigned long>(info.f_type)) {
        case 0x01021994UL:
            return "tmpfs";
        case 0xEF53UL:
            return "ext4";
        case 0x794c7630UL:
            return "overlayfs";
        case 0x9123683EUL:
            return "btrfs";
        case 0x58465342UL:
            return "xfs";
        case 0x2FC12FC1UL:
            return "zfs";
        case 0x6969UL:
            return "nfs";
        case 0x65735546UL:
            return "fuse";
        case 0x858458f6UL:
            return "ramfs";
        // Each result is a single word without spaces, as RunHour reads it back with a %s that
        // stops at white space.
        default: {
            char hex[32];
            std::snprintf(hex, sizeof hex, "0x%lx", static_cast<unsigned long>(info.f_type));
            return hex;
        }
    }
}

// Passes everything on to the store and remembers the writes.
class StaffedOffice::Tape : public df::PreferenceStore {
public:
    explicit Tape(std::unique_ptr<df::PreferenceStore> store) : store_(std::move(store)) {}
    int GetInt(std::string_view key, int d) const override { return store_->GetInt(key, d); }
    float GetFloat(std::string_view key, float d) const override { return store_->GetFloat(key, d); }
    std::string GetString(std::string_view key, std::string_view d) const override {
        return store_->GetString(key, d);
    }
    void SetInt(std::string_view key, int v) override {
        // The key is copied because a string_view need not outlive the call.
        if (recording) writes.push_back({std::string(key), v});
        store_->SetInt(key, v);
    }
    void SetFloat(std::string_view key, float v) override {
        if (recording) writes.push_back({std::string(key), v});
        store_->SetFloat(key, v);
    }
    void SetString(std::string_view key, std::string_view v) override {
        if (recording) writes.push_back({std::string(key), std::string(v)});
        store_->SetString(key, v);
    }
    // Removals are not recorded, so a frame that only removes keys does not end NextWritingFrame's
    // search.
    void Remove(std::string_view key) override { store_->Remove(key); }
    bool HasKey(std::string_view key) const override { return store_->HasKey(key); }
    std::optional<Type> TypeOf(std::string_view key) const override { return store_->TypeOf(key); }
    void Commit() override { store_->Commit(); }
    void Save() override { store_->Save(); }
    df::PreferenceStore& Store() { return *store_; }

    // Off but while a frame's writes are wanted, so the hour's peak memory is the game's own.
    bool recording = false;
    std::vector<StaffedOffice::Write> writes;

private:
    std::unique_ptr<df::PreferenceStore> store_;
};

StaffedOffice::StaffedOffice(bool onDisk, Opened opened) : folder_("office") {
    // The SQLite store is opened with a reference to this log. Moving the unique_ptr into the
    // services later leaves the log at the same address.
    auto log = std::make_unique<df::Log>();
    std::unique_ptr<df::PreferenceStore> store;
    if (onDisk) {
        auto sqlite = df::SqlitePreferenceStore::Open(folder_.path + "/prefs.sqlite", *log);
        // Ownership moves on to the process, so this plain pointer is kept for Checkpoints; it
        // stays null for the store in memory.
        sqlite_ = sqlite.get();
        store = std::move(sqlite);
    } else {
        store = std::make_unique<df::MemoryPreferenceStore>();
    }
    store->SetInt(Keys::Level, 2);
    store->SetInt(Keys::Revenue, 1000000);
    std::string ids;
    for (int slot = 0; slot < (opened == Opened::Staffed ? 5 : 0); ++slot) {
        for (const std::string& key : {Keys::DeskId(slot), Keys::ChairId(slot), Keys::KeyboardId(slot),
                                       Keys::ComputerId(slot), Keys::EmployeeId(slot)})
            store->SetInt(key, 1);
        store->SetFloat(Keys::Motivation(slot), 0.9f);
        store->SetFloat(Keys::Skill(slot), 0.6f);
        store->SetInt(Keys::Salary(slot), 60);
        // Slots count from 0 and projects from 1, so slot 4 works on project 5 and the list ends
        // up as "1,2,3,4,5,", with a comma after the last one too.
        const int project = slot + 1;
        ids += std::to_string(project) + ",";
        store->SetInt(Keys::ProjectTimeline(project), 1000000);
        store->SetInt(Keys::ProjectPrice(project), 300);
        store->SetString(Keys::EmployeeProject(slot), std::to_string(project) + ",");
    }
    store->SetString(Keys::ProjectIds, ids);
    store->SetInt(Keys::ProjectNumber, opened == Opened::FirstSession ? 0 : 5);
    store->Commit();
    auto tape = std::make_unique<Tape>(std::move(store));
    // Taken before the move below, while the pointer still holds the tape.
    tape_ = tape.get();
    df::Process::Services services = df::MakeTestServices(1, std::move(tape));
    services.log = std::move(log);
    process_ = std::make_unique<df::Process>(std::move(services));
    world_ = std::make_unique<df::World>(*process_);
    // As in the headless game: nobody draws these frames.
    world_->SetEveryFrameSeen(false);
    StartGame(*world_);
    df::SceneNode* start = world_->FindNode("StartBusiness");
    // The press is only queued, so the Step after it is needed. If the button's node is missing
    // nothing is pressed, which is why the benchmarks check the scene or the typing count before
    // timing.
    if (start && opened != Opened::Home) world_->QueuePress(*start->GetComponent<df::Button>());
    world_->Step();
    // Everyone sits down and starts typing three seconds after the office opens.
    world_->StepSeconds(5.0);
}

// The world was built on the process, so it goes first. Both are gone before folder_ deletes the
// directory the database lies in.
StaffedOffice::~StaffedOffice() {
    world_.reset();
    process_.reset();
}

int StaffedOffice::Checkpoints() const {
    return sqlite_ ? sqlite_->Checkpoints() : 0;
}

std::vector<StaffedOffice::Write> StaffedOffice::NextWritingFrame() {
    tape_->recording = true;
    std::vector<Write> writes;
    // Gives up after 600 frames, ten seconds at 60 a second, and then returns an empty list. The
    // swap hands over just the last frame's writes.
    for (int frame = 0; frame < 600 && writes.empty(); ++frame) {
        tape_->writes.clear();
        world_->Step();
        writes.swap(tape_->writes);
    }
    tape_->recording = false;
    return writes;
}

int StaffedOffice::Typing() const {
    int typing = 0;
    for (int slot = 0; slot < 5; ++slot) {
        const df::SceneNode* e = world_->FindNode("Employee" + std::to_string(slot));
        const auto* animation = e ? e->GetComponent<df::AnimationController>() : nullptr;
        typing += animation && e->ActiveInHierarchy() && animation->CurrentStateName() == "Typing";
    }
    return typing;
}

namespace {
// Built on the first call, so rows can be added whatever the order in which static objects are
// initialised.
std::vector<Row>& AllRows() {
    static std::vector<Row> rows;
    return rows;
}
}  // namespace

void AddRow(Row row) {
    AllRows().push_back(std::move(row));
}

const std::vector<Row>& Rows() {
    return AllRows();
}

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace bench
