// A screenshot goes where the script says, unless that would destroy a save or hang the game.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/ScreenshotFile.h"

namespace fs = std::filesystem;

namespace {

// Just seven bytes that begin like a PNG. The tests compare them byte for byte and never decode
// them.
const std::vector<uint8_t> kPicture = {0x89, 'P', 'N', 'G', 1, 2, 3};
// The NUL is added as a separate char because a C string would end at it. With it the first 16
// bytes are the header that opens an SQLite 3 database file.
const std::string kSave = std::string("SQLite format 3") + '\0' + "company";

// A file that is missing or cannot be opened reads as an empty string, the same as an empty file.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// next line runs. An existing file is replaced.
void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A data folder with a live save, its WAL and a kept company, and a folder outside it.
struct ScreenshotFile : ::testing::Test {
    fs::path root, data, outside;
    void SetUp() override {
        // mkdtemp fills in the X's in place, so the string must be writable, and root is taken
        // from it only afterwards.
        std::string pattern = (fs::temp_directory_path() / "deskforge-shot-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        data = root / "data";
        outside = root / "outside";
        fs::create_directories(data);
        fs::create_directories(outside);
        Write(data / "prefs.sqlite", kSave);
        Write(data / "prefs.sqlite-wal", "wal frames");
        Write(data / "company-2026-01-02-030405.sqlite", kSave);
    }
    void TearDown() override {
        // With an error code, a failed removal is ignored instead of throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Returns the writer's message, which is empty when the picture was written.
    std::string Shot(const fs::path& path) {
        return app::WriteScreenshot(path.string(), kPicture, data.string());
    }
};

}  // namespace

TEST_F(ScreenshotFile, TheStoresFilesAndWhatIsNoFileAreRefusedAndLeftAsTheyWere) {
    fs::create_symlink(data / "prefs.sqlite", outside / "link.png");
    // A hard link is the same file under a second name. Neither this path nor the text "wal
    // frames" gives the save away, so only the file's identity can.
    fs::create_hard_link(data / "prefs.sqlite-wal", outside / "hard.png");
    Write(outside / "other-save.png", kSave);  // a company copied elsewhere under any name
    ASSERT_EQ(mkfifo((outside / "pipe.png").c_str(), 0600), 0);
    struct Case {
        fs::path path;
        const char* why;
    };
    // Each reason must follow its path in the message, separated by one space.
    const Case cases[] = {
        {data / "prefs.sqlite", "holds a saved company"},
        {data / "prefs.sqlite-wal", "holds a saved company"},
        {data / "company-2026-01-02-030405.sqlite", "holds a saved company"},
        {outside / "link.png", "holds a saved company"},
        {outside / "hard.png", "holds a saved company"},
        {outside / "other-save.png", "holds a saved company"},
        {data / "prefs.sqlite-shm", "is a name the save uses"},  // not there yet: SQLite would take it
        {data / "prefs.sqlite.lock", "is a name the save uses"},
        {outside / "pipe.png", "is not a regular file"},  // would block the game for good
        {outside, "is not a regular file"},
        {"/dev/null", "is not a regular file"},
    };
    for (const Case& c : cases) {
        const std::string refused = Shot(c.path);
        EXPECT_NE(refused.find(c.path.string() + " " + c.why), std::string::npos)
            << c.path << ": " << refused;
    }
    // These two reads also cover link.png and hard.png, which lead to the same files.
    EXPECT_EQ(Read(data / "prefs.sqlite"), kSave);
    EXPECT_EQ(Read(data / "prefs.sqlite-wal"), "wal frames");
    EXPECT_EQ(Read(outside / "other-save.png"), kSave);
    EXPECT_FALSE(fs::exists(data / "prefs.sqlite-shm"));
}

TEST_F(ScreenshotFile, ANewNameOrAnOldPictureIsWrittenWhole) {
    Write(outside / "old.png", "a longer picture than the new one");
    // The old file holds 33 bytes and the picture 7, so a write that did not truncate would leave
    // a tail. The third path shows that the data folder itself is not forbidden, only the save's
    // names and files.
    for (const fs::path& path : {outside / "old.png", outside / "new.png", data / "screenshot.png"}) {
        EXPECT_EQ(Shot(path), "") << path;
        EXPECT_EQ(Read(path), std::string(kPicture.begin(), kPicture.end())) << path;
    }
    // The folder "no" does not exist, and the writer reports that rather than creating it.
    EXPECT_NE(Shot(outside / "no" / "such.png").find("cannot write"), std::string::npos);
}
