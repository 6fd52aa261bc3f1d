/*
 * Passes ad requests on to the manager in ads, answering false when none is set, and publishes the
 * started instance as current.
 */
#include "ads/Ads_Script.h"

#include "ads/AdsManager.h"
#include "platform/core/Process.h"

namespace df::game {

df::PerWorld<Ads_Script*> Ads_Script::current{nullptr};

void Ads_Script::Start() {
    current = this;
}

void Ads_Script::OnDestroy() {
    // A later instance may have taken over current, and its registration must stay.
    if (current == this) current = nullptr;
}

bool Ads_Script::IsRewardAdReady() const {
    return ads && ads->IsRewardAdLoaded();
}

bool Ads_Script::ShowRewardedVideoAd() {
    return ads && ads->ShowRewardedVideoAd();
}

}  // namespace df::game
