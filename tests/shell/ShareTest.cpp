/*
 * Drives screenshot sharing through the Share button, HomeScript and ShareUpdated, with in-memory
 * files, recorded share requests and a settable clock. A capture is written when a frame ends, so
 * the button's routine keeps looking for the file and shares once it exists, while a picture
 * passed in is stored before the first look. Time-stamped screenshots take a separate path with
 * their own names and texts, and the last test clears them from the data folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/TestServices.h"
#include "platform/services/Png.h"
#include "shell/HomeScript.h"
#include "shell/ShareUpdated.h"
#include "support/Office.h"

using namespace df::game;

namespace {

const std::string kShot = "/data/screenshot.png";

// Width and height from a PNG file's header; {0, 0} when the bytes are no PNG.
std::pair<int, int> PngSize(const std::vector<uint8_t>& png) {
    static const uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Eight signature bytes, then the IHDR chunk's length and type, put the width at 16 and the
    // height at 20, so reading both needs 24 bytes.
    if (png.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), png.begin()))
        return {0, 0};
    auto be32 = [&](size_t at) { return png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]; };
    return {be32(16), be32(20)};
}

struct Share : ::testing::Test {
    Office g;
    void SetUp() override {
        g.Start();
        // Drops whatever the start played, so later checks hear just the action's own sounds.
        g.sounds();
    }
    df::MemoryFiles& files() { return static_cast<df::MemoryFiles&>(g.process->Storage()); }
    std::vector<df::ShareSheet::Request> shared() { return g.shares().shared.All(); }
    ShareUpdated& sharer() { return *g.world->FindObjectOfType<ShareUpdated>(); }
    HomeScript& home() { return *g.world->FindObjectOfType<HomeScript>(); }
    std::vector<std::string> Paths() {
        std::vector<std::string> paths;
        // The order is that of files_, and the expected lists below depend on it.
        for (const auto& [path, bytes] : files().files_) paths.push_back(path);
        return paths;
    }
};

const char* const kText =
    "Best Business Startup Simulator.\nhttp://play.google.com/store/apps/details?id=com.deskforge.studio\n";

}  // namespace

TEST_F(Share, TheButtonSharesTheCapturedScreenOnceItsFileExists) {
    EXPECT_EQ(sharer().width(), 1280.0f);
    EXPECT_EQ(sharer().height(), 720.0f);
    ASSERT_TRUE(g.Click("Share"));
    EXPECT_EQ(g.sounds(), kBeep);
    // The capture landed at the end of the frame, after the routine's first look.
    ASSERT_TRUE(files().Exists(kShot));
    EXPECT_EQ(PngSize(files().files_.at(kShot)), std::make_pair(1280, 720));
    EXPECT_TRUE(shared().empty());
    // Frames last a sixtieth of a second: two make about 0.033 s, short of the 0.05 s wait, and
    // the third reaches it.
    g.Frames(2);
    EXPECT_TRUE(shared().empty());
    g.Frames(1);  // 0.05 s after the click
    ASSERT_EQ(shared().size(), 1u);
    EXPECT_EQ(shared()[0].file, kShot);
    EXPECT_EQ(shared()[0].subject, "Deskforge");
    EXPECT_EQ(shared()[0].text, kText);
    g.Seconds(1.0);
    EXPECT_EQ(shared().size(), 1u);
}

TEST_F(Share, WithNoFileTheShareWaitsForAsLongAsItTakes) {
    ASSERT_TRUE(g.Click("Share"));
    // Removing the capture leaves the waiting routine with nothing to find, however often it
    // looks.
    files().Delete(kShot);
    g.Seconds(10.0);
    EXPECT_TRUE(shared().empty());
    // Three bytes that form no PNG are enough: the wait ends on the file's existence, not its
    // contents.
    files().WriteBytes(kShot, {1, 2, 3});
    g.Frames(3);
    ASSERT_EQ(shared().size(), 1u);
    EXPECT_EQ(shared()[0].file, kShot);
}

TEST_F(Share, AGivenPictureIsWrittenAtOnceAndSharedWithoutWaiting) {
    df::Texture picture(2, 2);
    // 2 * 2 pixels of 4 bytes each make the 16.
    picture.pixels.assign(16, 200);
    home().Share(&picture);
    // No frame has run: the routine found the file on its first look.
    EXPECT_EQ(files().files_.at(kShot), df::EncodePng(picture));
    ASSERT_EQ(shared().size(), 1u);
    EXPECT_EQ(shared()[0].file, kShot);
    EXPECT_EQ(shared()[0].text, kText);
    EXPECT_EQ(g.sounds(), kBeep);
}

TEST_F(Share, AnOldScreenshotIsDeletedBeforeTheNewCapture) {
    files().WriteBytes(kShot, {'o', 'l', 'd'});
    home().Share(nullptr);
    // Were the old file left in place, the routine's first look would find it and share the stale
    // picture.
    EXPECT_FALSE(files().Exists(kShot));
    EXPECT_TRUE(shared().empty());
    g.Frames(3);
    ASSERT_EQ(shared().size(), 1u);
    EXPECT_EQ(PngSize(files().files_.at(kShot)), std::make_pair(1280, 720));
}

TEST_F(Share, ScreenshotsWithinOneSecondGoToTheSameTimeStampedFile) {
    // Time() hands out a const Clock, so setting it needs the const cast, and the object behind it
    // must be a FixedClock.
    auto& clock = static_cast<df::FixedClock&>(const_cast<df::Clock&>(g.process->Time()));
    clock.Set({2026, 3, 4, 9, 5, 7});
    sharer().Screenshot();
    sharer().Screenshot();
    EXPECT_TRUE(shared().empty());  // the frame has not been drawn yet
    g.Frames(1);
    const std::string stamped = "/data/04-03-2026_09:05:07_screenshot.png";
    EXPECT_EQ(Paths(), std::vector<std::string>{stamped});
    EXPECT_EQ(PngSize(files().files_.at(stamped)), std::make_pair(1280, 720));
    // Two requests but one path, as both names come from the same second.
    ASSERT_EQ(shared().size(), 2u);
    for (const auto& request : shared()) {
        EXPECT_EQ(request.file, stamped);
        EXPECT_EQ(request.subject, "Subject goes here");
        EXPECT_EQ(request.text, "Hello world!");
    }

    clock.Set({2026, 3, 4, 9, 5, 8});
    sharer().Screenshot();
    g.Frames(1);
    EXPECT_EQ(Paths(), (std::vector<std::string>{stamped, "/data/04-03-2026_09:05:08_screenshot.png"}));
}

TEST_F(Share, ClearingDeletesThePngsOfTheDataFolderOnly) {
    for (const char* path : {"/data/screenshot.png", "/data/04-03-2026_09:05:07_screenshot.png",
                             "/data/31-12-2025_23:59:59_screenshot.png", "/data/prefs.sqlite",
                             "/data/notes.txt", "/data/png", "/data/album/old.png", "/elsewhere/a.png"})
        files().WriteBytes(path, {1});
    // Kept are a .png in a subfolder, one outside /data, and /data/png, whose name has no dot
    // before png.
    sharer().Clear_SavedScreenShots();
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/data/album/old.png", "/data/notes.txt", "/data/png",
                                                 "/data/prefs.sqlite", "/elsewhere/a.png"}));
}
