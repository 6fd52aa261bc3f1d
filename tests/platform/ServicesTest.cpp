/*
 * Runs the desktop services against the real environment, file system and clock code, with test
 * doubles for the rest. ScopedEnv and TempDir keep each test's changes to itself: one restores
 * variables, the other gives a fresh folder and removes it. The file tests write through
 * PosixFiles and then look at the disk directly, so they do not rely on the class to judge itself.
 * The link, share and sound tests read the log to see what was refused or replaced by a fallback.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/SoundSynth.h"
#include "platform/core/Clock.h"
#include "platform/fake/TestServices.h"
#include "platform/openal/OpenAlSoundDevice.h"
#include "platform/posix/LoggingShareSheet.h"
#include "platform/posix/PosixFiles.h"
#include "platform/posix/PosixLinkOpener.h"
#include "platform/posix/SystemClock.h"

using namespace df;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // A null value unsets the variable for the scope. The old value is copied into a string, since
    // the pointer from getenv may not survive the setenv that follows.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Gives each test an empty folder of its own in root, with no trailing slash, so paths are built
// as root + "/name".
class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, which is why the pattern is a writable string
        // and is read back as the folder's name.
        std::string pattern = (std::filesystem::temp_directory_path() / "deskforge-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override {
        // With an error code remove_all reports a failure here instead of throwing out of the
        // teardown.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // Names the direct entries of a folder, subfolders and stray temp files included, in whatever
    // order the system gives. It goes round PosixFiles::List, whose filtering could hide a
    // leftover.
    std::vector<std::string> RawNames(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }
    std::string root;
};

}  // namespace

TEST(FormatDateTime, ExpandsEveryTokenAndKeepsTheRest) {
    const FixedClock clock;
    // Longer tokens win, read from the left: six M's are MMMM and then MM, giving "December12",
    // while three are MM and a plain M, giving "12M". Single letters are no tokens and stay, and
    // the year 987 is padded to four digits.
    const struct {
        LocalDateTime when;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {{2026, 3, 3, 0, 0, 0}, "dd MMMM yyyy", "03 March 2026"},
        {{2026, 3, 3, 9, 5, 7}, "dd-MM-yyyy_HH:mm:ss", "03-03-2026_09:05:07"},
        {{2026, 12, 31, 23, 59, 59}, "MMMMMM|MMM", "December12|12M"},
        {{987, 1, 2, 0, 0, 0}, "yyyy y d M h", "0987 y d M h"},
        {{2026, 1, 1, 0, 0, 0}, "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.when, c.pattern, clock), c.expected) << c.pattern;
}

TEST(SystemClock, EnglishMonthsUnderTheCLocaleAndForAnyBogusLocale) {
    {
        ScopedEnv all("LC_ALL", "C");
        SystemClock clock;
        EXPECT_EQ(clock.MonthName(1), "January");
        EXPECT_EQ(clock.MonthName(12), "December");
        // Months count from 1 to 12; a number outside that gives an empty name.
        EXPECT_EQ(clock.MonthName(0), "");
        EXPECT_EQ(clock.MonthName(13), "");
    }
    // A path, printf conversions and an overlong name are all just unknown locales here, and the
    // month falls back to English.
    for (const std::string& bogus : std::vector<std::string>{"xx_NOWHERE.UTF-8", "../../../../etc/passwd",
                                                             "%s%s%n", "POSIX", std::string(5000, 'a')}) {
        ScopedEnv all("LC_ALL", bogus.c_str());
        SystemClock clock;
        EXPECT_EQ(clock.MonthName(3), "March") << bogus.substr(0, 40);
    }
}

TEST(SystemClock, LocaleComesFromLcAllThenLcTimeThenLang) {
    // All three variables are held here, so the bare setenv and unsetenv calls below are undone
    // when the test ends.
    ScopedEnv all("LC_ALL", nullptr), time("LC_TIME", nullptr), lang("LANG", "fr_FR.UTF-8");
    EXPECT_EQ(SystemClock::LocaleNameFromEnvironment(), "fr_FR.UTF-8");
    setenv("LC_TIME", "de_DE.UTF-8", 1);
    EXPECT_EQ(SystemClock::LocaleNameFromEnvironment(), "de_DE.UTF-8");
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(SystemClock::LocaleNameFromEnvironment(), "C");
    unsetenv("LC_ALL");
    unsetenv("LC_TIME");
    unsetenv("LANG");
    EXPECT_EQ(SystemClock::LocaleNameFromEnvironment(), "C");
}

using PosixFilesTest = TempDir;

TEST_F(PosixFilesTest, DataFolderComesFromXdgThenHomeUnlessOverridden) {
    ScopedEnv home("HOME", (root + "/home").c_str());
    {
        ScopedEnv xdg("XDG_DATA_HOME", (root + "/xdg/").c_str());
        EXPECT_EQ(PosixFiles().DataFolder(), root + "/xdg/deskforge");
    }
    // A relative path, an empty value and an unset variable (the null) are treated alike: the
    // folder under HOME is used.
    for (const char* ignored : {"relative/data", "", static_cast<const char*>(nullptr)}) {
        ScopedEnv xdg("XDG_DATA_HOME", ignored);
        EXPECT_EQ(PosixFiles().DataFolder(), root + "/home/.local/share/deskforge");
    }
    EXPECT_EQ(PosixFiles(root + "/custom/deep/").DataFolder(), root + "/custom/deep");
    // The folders exist although nothing was written to them, so they are made along with any
    // missing parents.
    for (const char* made : {"/xdg/deskforge", "/home/.local/share/deskforge", "/custom/deep"})
        EXPECT_TRUE(std::filesystem::is_directory(root + made)) << made;
}

// Six entries remain in the folder at the raw count: a.png, b.png, c.txt, empty.png, and the
// folders sub and folder.png. A seventh would be a leftover temp file.
TEST_F(PosixFilesTest, WritesWholeFilesAndListsOnlyMatchingFilesInTheFolder) {
    PosixFiles files(root + "/data");
    const std::string dir = files.DataFolder();
    // The name sub/d.png has a folder that does not exist yet, so WriteBytes has to create it.
    for (const char* name : {"b.png", "a.png", "c.txt", "sub/d.png"})
        ASSERT_TRUE(files.WriteBytes(dir + "/" + name, {1, 2, 3})) << name;
    std::filesystem::create_directory(dir + "/folder.png");
    ASSERT_TRUE(files.WriteBytes(dir + "/a.png", {9}));  // replaces, not appends
    ASSERT_TRUE(files.WriteBytes(dir + "/empty.png", {}));

    EXPECT_EQ(std::filesystem::file_size(dir + "/a.png"), 1u);
    // The list holds full paths in name order, although b.png was written first. It does not go
    // down into sub and leaves out folder.png, which matches the pattern but is a folder.
    EXPECT_EQ(files.List(dir, "*.png"),
              (std::vector<std::string>{dir + "/a.png", dir + "/b.png", dir + "/empty.png"}));
    // The ? stands for exactly one character, so empty.png drops out. The slash at the end of the
    // folder must not be doubled in the results.
    EXPECT_EQ(files.List(dir + "/", "?.*"),
              (std::vector<std::string>{dir + "/a.png", dir + "/b.png", dir + "/c.txt"}));
    EXPECT_TRUE(files.List(dir + "/missing", "*").empty());
    // No temp file is left beside the real ones.
    EXPECT_EQ(RawNames(dir).size(), 6u);

    EXPECT_TRUE(files.Exists(dir + "/c.txt"));
    // Exists and Delete deal in files alone: a folder counts as absent and is not removed, whether
    // empty like folder.png or filled like sub.
    EXPECT_FALSE(files.Exists(dir + "/folder.png"));
    EXPECT_FALSE(files.Delete(dir + "/folder.png"));
    EXPECT_FALSE(files.Delete(dir + "/sub"));
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/sub"));
    EXPECT_TRUE(files.Delete(dir + "/c.txt"));
    EXPECT_FALSE(files.Exists(dir + "/c.txt"));
    EXPECT_FALSE(files.Delete(dir + "/c.txt"));
}

TEST_F(PosixFilesTest, FailedWriteLeavesTheTargetAndNoTempFile) {
    PosixFiles files(root);
    std::filesystem::create_directory(root + "/taken");
    ASSERT_TRUE(files.WriteBytes(root + "/taken/keep", {7}));
    EXPECT_FALSE(files.WriteBytes(root + "/taken", {1, 2}));  // a folder cannot be replaced by a file
    EXPECT_TRUE(std::filesystem::is_directory(root + "/taken"));
    // Only the folder is left in root, so the failed write cleaned up after itself.
    EXPECT_EQ(RawNames(root), std::vector<std::string>{"taken"});
    EXPECT_FALSE(files.WriteBytes(root + "/", {1}));
}

TEST(PosixLinkOpener, OpensOnlySchemeLinksWithoutControlCharacters) {
    // A link needs a scheme that starts with a letter, then "://" and something after it. A space
    // is accepted after the scheme but not inside it.
    for (const char* good :
         {"https://example.com/a?b=c d", "http://x", "fb://profile/123", "itms-apps://x.y"})
        EXPECT_TRUE(PosixLinkOpener::IsOpenableUrl(good)) << good;
    for (const char* bad : {"", "example.com", "://x", "https://", "-https://x", "1http://x", "ht tp://x",
                            "https:/x", "https://a\nb", "https://a\rb", "https://a\tb", "https://a\x7f"})
        EXPECT_FALSE(PosixLinkOpener::IsOpenableUrl(bad)) << bad;
    // The explicit length of 11 keeps the NUL and the b after it; a plain literal would end at the
    // NUL and look like a good link.
    EXPECT_FALSE(PosixLinkOpener::IsOpenableUrl(std::string("https://a\0b", 11)));
}

TEST(PosixLinkOpener, RefusalsAndAMissingOpenerLogOneLineAndRunNothing) {
    // The opener is given no log, yet its lines turn up in this process's log, so the Process is
    // made before the opener is used.
    Process process(MakeTestServices());
    PosixLinkOpener opener("deskforge-no-such-opener");
    opener.Open("https://example.com\n--injected");
    opener.Open("https://example.com");
    const auto lines = process.Log().TakeNew();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("refused"), std::string::npos);
    // The refused link holds a line break, which must not reach the log as one, or a single
    // refusal would read as two lines.
    EXPECT_EQ(lines[0].find('\n'), std::string::npos);
    EXPECT_NE(lines[1].find("deskforge-no-such-opener is not installed"), std::string::npos);
}

TEST(LoggingShareSheet, LogsEachRequestOnOneLineAndKeepsIt) {
    Process process(MakeTestServices());
    LoggingShareSheet sheet;
    sheet.Share({"/data/shot.png", "My studio", "Look\nat this"});
    ASSERT_EQ(sheet.shared.size(), 1u);
    // The kept request has the real line break; only the logged text shows it as a backslash and
    // an n.
    EXPECT_EQ(sheet.shared[0].text, "Look\nat this");
    const auto lines = process.Log().TakeNew();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "share: file \"/data/shot.png\" subject \"My studio\" text \"Look\\nat this\"");
}

TEST(SoundSynth, ClipsAreAudibleInRangeOfTheRightLengthAndRepeatable) {
    const struct {
        std::shared_ptr<const SoundClip> (*make)();
        double minSeconds, maxSeconds;
    } clips[] = {
        {SoundSynth::Click, 0.02, 0.05},
        {SoundSynth::SuccessJingle, 0.5, 0.8},
        {SoundSynth::BackgroundTune, 3.0, 20.0},
        {SoundSynth::Chime, 0.4, 0.7},
    };
    for (const auto& c : clips) {
        // Each clip is made twice so the samples can be compared exactly: synthesis must not
        // depend on anything that changes between calls.
        const auto clip = c.make();
        const auto again = c.make();
        SCOPED_TRACE(clip->name);
        EXPECT_EQ(clip->sampleRate, 22050);
        // For example, a click of 0.02 to 0.05 seconds at 22050 samples a second has 441 to 1102
        // samples.
        const double seconds = static_cast<double>(clip->samples.size()) / clip->sampleRate;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        float peak = 0;
        for (float s : clip->samples) {
            // Checked for each sample because std::max(peak, NaN) returns peak, so a NaN would
            // slip past the peak limits below.
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.1f);
        EXPECT_EQ(clip->samples, again->samples);
    }
}

TEST(SoundSynth, TuneLoopsWithoutAJumpAndOneShotsEndInSilence) {
    const auto tune = SoundSynth::BackgroundTune();
    const auto& s = tune->samples;
    // At the seam the step from the last sample to the first is no bigger than steps inside the tune.
    float largestStep = 0;
    for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), largestStep);
    // A one-shot that stopped well away from zero would end in an audible click.
    for (const auto& clip : {SoundSynth::Click(), SoundSynth::SuccessJingle(), SoundSynth::Chime()})
        EXPECT_NEAR(clip->samples.back(), 0.0f, 0.01f) << clip->name;
}

TEST(OpenSoundDevice, FallsBackToASilentDeviceWithOneLogLine) {
    Log log;
    auto device = OpenSoundDevice(log, "deskforge-no-such-device");
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->Describe(), "silent");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("silently"), std::string::npos);

    // The cast to a reference throws if the fallback is of another type, which fails the test.
    auto& recording = dynamic_cast<RecordingSoundDevice&>(*device);
    const auto voice = device->CreateVoice("BeepSound", SoundSynth::Click(), false);
    // The volume is set before Play because the recorded play carries the volume the voice had at
    // that moment.
    device->SetVolume(voice, 0.5f);
    device->Play(voice);
    ASSERT_EQ(recording.plays.size(), 1u);
    EXPECT_EQ(recording.plays[0].source, "BeepSound");
    EXPECT_EQ(recording.plays[0].volume, 0.5f);
}
