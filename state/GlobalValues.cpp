#include "state/GlobalValues.h"

#include "platform/core/Process.h"
#include "state/Keys.h"

const std::string GlobalValues::StoreWebHost = "play.google.com";
const std::string GlobalValues::PackageIdentifier = "com.deskforge.studio";

namespace {
const char* const kStudioPageApp = "fb://page/104729635213780";
const char* const kStudioPageWeb = "https://www.facebook.com/deskforgestudio";
// The ad network's public test unit for rewarded ads: safe to ship in development builds.
const char* const kRewardedUnit = "ca-app-pub-3940256099942544/5224354917";
}  // namespace

df::PerWorld<std::string> GlobalValues::fb{kStudioPageApp};
df::PerWorld<std::string> GlobalValues::facebook{kStudioPageWeb};
df::PerWorld<std::string> GlobalValues::videoID{kRewardedUnit};
df::PerWorld<std::string> GlobalValues::RateUSLink;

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
