/*
 * Loads two kinds of rewarded ad, shows one on request and reports the outcome through the static
 * VideoDone. Start requests one of each, and the SDK answers through handlers made by Bind. A
 * failed load or showing only sets a flag; the next Show call that finds no usable ad of that kind
 * clears it and loads again. ShowRewardedVideoAd falls back to the interstitial, so one call can
 * spend both flags. The two handles are read and replaced under adsMutex_.
 */
#include "ads/AdsManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/Process.h"
#include "platform/core/World.h"
#include "state/GlobalValues.h"

namespace df::game {

AdsManager::VideoDoneEvent AdsManager::VideoDone;

namespace {
// VideoDone is static and outlives any one manager, so its subscribers are dropped here. It has to
// stay defined above this line: objects in one source file are initialised in order.
df::ResetAtProcessStart resetVideoDone([] { AdsManager::VideoDone.Clear(); });

// The amount as a plain decimal, no trailing zeros: 10 -> "10", 2.5 -> "2.5". Fifteen significant
// digits, so a binary fraction such as 0.1 prints as written.
std::string PlainDecimal(double value) {
    char text[400];
    std::snprintf(text, sizeof text, "%.15g", value);
    std::string s = text;
    // Zero, inf and nan print without an e and return here, so log10 below gets a finite number
    // other than zero.
    if (s.find('e') == std::string::npos) return s;
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // Keeps fifteen significant digits: 2.5e-05 has exponent -5, so 19 decimals are printed and
    // then trimmed to 0.000025. For 1e+20 the clamp gives no decimals, and the zeros stay because
    // the text has no point.
    const int decimals = std::clamp(14 - exponent, 0, 340);
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    s = text;
    if (s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
    }
    return s;
}
}  // namespace

AdsManager::~AdsManager() {
    // The network keeps our handlers (a pending load, an ad on screen) past a restart.
    lifeline_.Cut();
}

void AdsManager::Start() {
    RequestRewardedAd();
    RequestRewardedInterstitialAd();
}

const std::shared_ptr<df::EventQueue>& AdsManager::Events() {
    if (!events_) events_ = GetWorld().Events();
    return events_;
}

df::AdRequest AdsManager::CreateAdRequest() const {
    return df::AdRequestBuilder().AddExtra("is_designed_for_families", "true").Build();
}

// Hands out a shared copy, so the ad stays alive for the caller even if a new request replaces the
// handle.
std::shared_ptr<df::RewardedAd> AdsManager::CurrentRewardedAd() const {
    std::lock_guard<std::mutex> lock(adsMutex_);
    return rewardedAd;
}

std::shared_ptr<df::RewardedInterstitialAd> AdsManager::CurrentInterstitialAd() const {
    std::lock_guard<std::mutex> lock(adsMutex_);
    return rewardedInterstitialAd;
}

void AdsManager::DestroyRewardedAd() {
    if (auto ad = CurrentRewardedAd()) ad->Destroy();
}

void AdsManager::RequestRewardedAd() {
    // The previous ad is not destroyed here: the callers that replace a used ad have done so.
    std::shared_ptr<df::RewardedAd> ad = df::Process::Current().Ads().CreateRewardedAd(GlobalValues::videoID);
    // The handlers go on before LoadAd, so an answer that comes at once is not missed. The handle
    // is stored before the load too, so holding an ad does not mean it is loaded.
    ad->OnAdLoaded = Bind([this] { RewardAdLoaded(); });
    ad->OnAdFailedToLoad = Bind([this](const df::LoadAdError& error) { RewardAdFailedToLoad(error); });
    ad->OnAdOpening = Bind([this] { RewardAdOpened(); });
    ad->OnAdFailedToShow = Bind([this] { RewardAdFailedToShow(); });
    ad->OnUserEarnedReward = Bind([this](const df::Reward& reward) { RewardUser(reward); });
    ad->OnAdClosed = Bind([this] { RewardAdClosed(); });
    {
        std::lock_guard<std::mutex> lock(adsMutex_);
        rewardedAd = ad;
    }
    ad->LoadAd(CreateAdRequest());
}

void AdsManager::RequestRewardedInterstitialAd() {
    df::Process::Current().Ads().LoadRewardedInterstitialAd(
        GlobalValues::videoID, CreateAdRequest(),
        Bind([this](std::shared_ptr<df::RewardedInterstitialAd> ad, std::optional<df::LoadAdError> error) {
            rewardedInterstitialAdLoadCallback(std::move(ad), std::move(error));
        }));
}

void AdsManager::rewardedInterstitialAdLoadCallback(std::shared_ptr<df::RewardedInterstitialAd> ad,
                                                    std::optional<df::LoadAdError> error) {
    {
        std::lock_guard<std::mutex> lock(adsMutex_);
        // Emptied first, so a failed load leaves no ad to show instead of the earlier one.
        rewardedInterstitialAd.reset();
    }
    if (ad) {
        ad->OnAdFailedToPresentFullScreenContent = Bind([this] { HandleAdFailedToPresent(); });
        ad->OnAdDidPresentFullScreenContent = Bind([this] { HandleAdDidPresent(); });
        ad->OnAdDidDismissFullScreenContent = Bind([this] { HandleAdDidDismiss(); });
        ad->OnPaidEvent = Bind([this] { HandlePaidEvent(); });
        std::lock_guard<std::mutex> lock(adsMutex_);
        rewardedInterstitialAd = std::move(ad);
        return;
    }
    df::LogLine("Rewarded Interstitial is not loaded due to :: " +
                (error ? error->ToString() : std::string()));
    // The retry is left to the next ShowRewardedInterstitialAd, so a network that keeps failing is
    // not asked in a loop.
    isRewardInterstitialFailedToLeadandDisplay = true;
}

bool AdsManager::IsRewardAdLoaded() const {
    auto ad = CurrentRewardedAd();
    return ad && ad->IsLoaded();
}

bool AdsManager::IsRewardedInterstitialIsReady() const {
    auto ad = CurrentInterstitialAd();
    return ad && !ad->IsDestroyed();
}

// True means an ad was told to show; how it went comes later through VideoDone. With the rewarded
// ad failed and the interstitial ready, this starts a new rewarded load, shows the interstitial
// and returns true.
bool AdsManager::ShowRewardedVideoAd() {
    if (auto ad = CurrentRewardedAd(); ad && ad->IsLoaded()) {
        ad->Show();
        return true;
    }
    // Consumed before the reload, so a reload that fails at once arms the next attempt again.
    if (isRewardVideoFailedToLeadandDisplay.exchange(false)) {
        // Reached only after a failure: with the flag clear a load may still be under way, and no
        // second one is started.
        DestroyRewardedAd();
        RequestRewardedAd();
    }
    return ShowRewardedInterstitialAd();
}

bool AdsManager::ShowRewardedInterstitialAd() {
    if (auto ad = CurrentInterstitialAd(); ad && !ad->IsDestroyed()) {
        ad->Show(Bind([this](const df::Reward& reward) { userEarnedRewardCallback(reward); }));
        return true;
    }
    if (isRewardInterstitialFailedToLeadandDisplay.exchange(false)) RequestRewardedInterstitialAd();
    df::LogLine("Reward based Interstitial ad is not ready yet.");
    return false;
}

void AdsManager::RewardAdLoaded() {
    df::LogLine("HandleRewardBasedVideoLoaded event received.");
}

void AdsManager::RewardAdFailedToLoad(const df::LoadAdError& error) {
    isRewardVideoFailedToLeadandDisplay = true;
    df::LogLine("HandleRewardBasedVideoFailedToLoad event received with message: " + error.ToString());
}

void AdsManager::RewardAdOpened() {
    df::LogLine("HandleRewardBasedVideoOpened event received");
}

void AdsManager::RewardAdFailedToShow() {
    isRewardVideoFailedToLeadandDisplay = true;
    df::LogLine("HandleRewardBasedVideoStarted event received");
}

void AdsManager::RewardUser(const df::Reward& reward) {
    VideoDone.Raise(true);
    df::LogLine("Rewarded..");
    df::LogLine("HandleRewardBasedVideoRewarded event received for " + PlainDecimal(reward.Amount) + " " +
                reward.Type);
}

void AdsManager::RewardAdClosed() {
    // False is raised at each close, even when RewardUser has raised true before it, so a
    // subscriber cannot read it as no reward.
    VideoDone.Raise(false);
    // Has to come before the request, which replaces the handle without destroying the ad it held.
    DestroyRewardedAd();
    RequestRewardedAd();
    df::LogLine("HandleRewardBasedVideoClosed event received");
}

void AdsManager::userEarnedRewardCallback(const df::Reward&) {
    VideoDone.Raise(true);
    // Destroy does not empty the handle, which is why the readiness checks also ask IsDestroyed;
    // the next load's answer replaces it.
    if (auto ad = CurrentInterstitialAd()) ad->Destroy();
    RequestRewardedInterstitialAd();
    df::LogLine("Rewarded By InterstitialRewarded");
}

void AdsManager::HandleAdFailedToPresent() {
    isRewardInterstitialFailedToLeadandDisplay = true;
    df::LogLine("Rewarded interstitial ad has failed to present.");
}

void AdsManager::HandleAdDidPresent() {
    RequestRewardedInterstitialAd();
    df::LogLine("Rewarded interstitial ad has presented.");
}

void AdsManager::HandleAdDidDismiss() {
    VideoDone.Raise(false);
    RequestRewardedInterstitialAd();
    df::LogLine("Rewarded interstitial ad has dismissed presentation.");
}

void AdsManager::HandlePaidEvent() {
    df::LogLine("Rewarded interstitial ad has received a paid event.");
}

}  // namespace df::game
