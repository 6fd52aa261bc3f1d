/*
 * Runs the installed-app check and the Like button against a fake Android bridge that holds a
 * chosen package list. Each case builds a fresh Phone, whose Office takes services carrying that
 * bridge, and the bridge's call counter shows how far the list was walked. The Like test goes
 * through a button click and reads back the opened link and the sound.
 */
#include <gtest/gtest.h>

#include "platform/fake/TestServices.h"
#include "platform/headless/FakeAndroid.h"
#include "shell/CheckFacebookAppInstall.h"
#include "state/GlobalValues.h"
#include "support/Office.h"

using namespace df::game;

namespace {

const std::string kApp = "com.facebook.katana";

struct Phone {
    // Must stay declared before g: WithBridge assigns it while g is being initialised, and a later
    // declaration would reset it to null afterwards.
    df::FakeAndroid* android = nullptr;
    Office g;
    explicit Phone(std::vector<std::string> installed) : g(WithBridge(std::move(installed))) {}

private:
    df::Process::Services WithBridge(std::vector<std::string> installed) {
        df::Process::Services s = df::MakeTestServices();
        auto fake = std::make_unique<df::FakeAndroid>(std::move(installed));
        // Taken before the move, since the services own the fake from then on.
        android = fake.get();
        s.android = std::move(fake);
        return s;
    }
};

}  // namespace

TEST(PackageCheck, AnswersForTheExactNameAndWalksTheListUntilItIsFound) {
    struct Case {
        std::vector<std::string> installed;
        bool present;
        int calls;  // 4, then 2 for each package looked at
    };
    // In the first case the match is second, so the third package costs nothing: 4 + 2 * 2 = 8
    // calls.
    const Case cases[] = {
        {{"com.android.chrome", kApp, "org.example.notes"}, true, 4 + 2 * 2},
        {{"com.android.chrome", "com.facebook.orca", "org.example.notes"}, false, 4 + 2 * 3},
        {{kApp + ".beta", "com.facebook"}, false, 4 + 2 * 2},
        {{}, false, 4},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        Phone phone(cases[i].installed);
        EXPECT_EQ(CheckFacebookAppInstall::checkPackageAppIsPresent(kApp), cases[i].present) << i;
        EXPECT_EQ(phone.android->calls, cases[i].calls) << i;
        // Nothing is remembered: the next press asks again.
        EXPECT_EQ(CheckFacebookAppInstall::checkPackageAppIsPresent(kApp), cases[i].present) << i;
        EXPECT_EQ(phone.android->calls, 2 * cases[i].calls) << i;
    }
}

TEST(PackageCheck, OffThePhoneNothingIsInstalled) {
    GameWorld g;
    EXPECT_FALSE(CheckFacebookAppInstall::checkPackageAppIsPresent(kApp));
}

TEST(Like, OpensTheSocialAppWhenInstalledElseTheWebPageAndBeepsEitherWay) {
    struct Case {
        std::vector<std::string> installed;
        std::string opened;
    };
    for (const Case& c :
         {Case{{kApp}, GlobalValues::fb}, Case{{"com.facebook.orca"}, GlobalValues::facebook}}) {
        Phone phone(c.installed);
        phone.g.Start();
        phone.g.sounds();
        ASSERT_TRUE(phone.g.Click("Like"));
        EXPECT_EQ(phone.g.links().opened.All(), std::vector<std::string>{c.opened});
        EXPECT_EQ(phone.g.sounds(), std::vector<std::string>{"BeepSound"});
    }
    // rfind limited to position 0 is a prefix test.
    EXPECT_EQ(GlobalValues::fb.rfind("fb://page/", 0), 0u);
}
