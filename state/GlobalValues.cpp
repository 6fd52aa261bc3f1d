#include "state/GlobalValues.h"

#include "platform/core/Process.h"
#include "state/Keys.h"

namespace df::game {

const std::string GlobalValues::StoreWebHost = "play.google.com";
const std::string GlobalValues::PackageIdentifier = "com.deskforge.studio";

namespace {
const char* const kStudioPageApp = "fb://page/104729635213780";
const char* const kStudioPageWeb = "https://www.facebook.com/deskforgestudio";
// The ad network's public test unit for rewarded ads: safe to ship in development builds.
const char* const kRewardedUnit = "ca-app-pub-3940256099942544/5224354917";
}  // namespace

// The settings stay the process's: the ads SDK's threads read the ad unit, and the game never
// writes them. The store page is the home screen's doing, so it belongs to the run.
std::string GlobalValues::fb = kStudioPageApp;
std::string GlobalValues::facebook = kStudioPageWeb;
std::string GlobalValues::videoID = kRewardedUnit;
df::PerWorld<std::string> GlobalValues::RateUSLink;

namespace {
df::ResetAtProcessStart resetGlobals([] {
    GlobalValues::fb = kStudioPageApp;
    GlobalValues::facebook = kStudioPageWeb;
    GlobalValues::videoID = kRewardedUnit;
});
}  // namespace

std::string GlobalValues::StorePage(const std::string& scheme) {
    return scheme + StoreWebHost + "/store/apps/details?id=" + PackageIdentifier;
}

int GlobalValues::RateCount() {
    return df::Process::Current().Store().GetInt(Keys::RateCount, 0);
}

void GlobalValues::SetRateCount(int value) {
    df::PreferenceStore& store = df::Process::Current().Store();
    store.SetInt(Keys::RateCount, value);
    store.Save();
}

}  // namespace df::game
