/*
 * Plays the ad network by hand: requests are only written down, and an ad's handlers run when a
 * test or a scripted report asks for the outcome. Rewarded ads exist from creation and carry their
 * own loading and showing flags, while a rewarded-interstitial load is just a completion waiting
 * in a queue until it is completed or failed. Both kinds append to one shared load record. Report
 * turns a scripted event into calls on the right ad by reading those flags, so a Show must come
 * before the on-screen events.
 */
#include "platform/headless/FakeAdsSdk.h"

#include <algorithm>
#include <string>

namespace df {

void FakeRewardedAd::LoadAd(const AdRequest& request) {
    loadedWith = request;
    loading = true;
    record_->push_back({AdKind::Rewarded, adUnitId, request});
}

void FakeRewardedAd::Show() {
    ++shows;
    showing = true;
}

// The flags change before the handler runs, so a handler that asks IsLoaded gets true, unless the
// ad has been destroyed.
void FakeRewardedAd::FinishLoading() {
    loading = false;
    loaded = true;
    if (OnAdLoaded) OnAdLoaded();
}
void FakeRewardedAd::FailLoading(const std::string& message) {
    // Cleared before the handler, which may call LoadAd again at once; clearing it afterwards
    // would wipe out that new load's flag.
    loading = false;
    if (OnAdFailedToLoad) OnAdFailedToLoad(LoadAdError{message});
}
void FakeRewardedAd::Open() {
    if (OnAdOpening) OnAdOpening();
}
void FakeRewardedAd::FailToShow() {
    showing = false;
    if (OnAdFailedToShow) OnAdFailedToShow();
}
void FakeRewardedAd::EarnReward(const std::string& type, double amount) {
    if (OnUserEarnedReward) OnUserEarnedReward(Reward{type, amount});
}
void FakeRewardedAd::Close() {
    // A shown ad is used up, as on the network.
    loaded = false;
    showing = false;
    if (OnAdClosed) OnAdClosed();
}

void FakeRewardedInterstitialAd::Show(std::function<void(const Reward&)> userEarnedReward) {
    ++shows;
    showing = true;
    // Replaces the callback of an earlier Show. EarnReward does not clear it, so two rewards in
    // one showing run it twice.
    rewardCallback_ = std::move(userEarnedReward);
}
void FakeRewardedInterstitialAd::FailToPresent() {
    showing = false;
    if (OnAdFailedToPresentFullScreenContent) OnAdFailedToPresentFullScreenContent();
}
void FakeRewardedInterstitialAd::Present() {
    if (OnAdDidPresentFullScreenContent) OnAdDidPresentFullScreenContent();
}
void FakeRewardedInterstitialAd::EarnReward(const std::string& type, double amount) {
    if (rewardCallback_) rewardCallback_(Reward{type, amount});
}
void FakeRewardedInterstitialAd::Dismiss() {
    showing = false;
    if (OnAdDidDismissFullScreenContent) OnAdDidDismissFullScreenContent();
}
void FakeRewardedInterstitialAd::Pay() {
    if (OnPaidEvent) OnPaidEvent();
}

std::shared_ptr<RewardedAd> FakeAdsSdk::CreateRewardedAd(const std::string& adUnitId) {
    // The SDK keeps a share of the ad, so it can still be inspected and counted after the caller
    // lets go. Nothing is recorded as a load until LoadAd.
    rewarded_.push_back(std::make_shared<FakeRewardedAd>(adUnitId, loads_));
    return rewarded_.back();
}

void FakeAdsSdk::LoadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                            RewardedInterstitialLoadCallback completion) {
    loads_->push_back({AdKind::RewardedInterstitial, adUnitId, request});
    pending_.push_back(std::move(completion));
}

size_t FakeAdsSdk::LoadCount(AdKind kind) const {
    return static_cast<size_t>(
        std::count_if(loads_->begin(), loads_->end(), [kind](const AdLoad& l) { return l.kind == kind; }));
}

size_t FakeAdsSdk::DestroyedCount() const {
    size_t n = 0;
    // destroyed is a bool and adds 0 or 1.
    for (const auto& ad : rewarded_) n += ad->destroyed;
    for (const auto& ad : interstitials_) n += ad->destroyed;
    return n;
}

bool FakeAdsSdk::CompleteInterstitialLoad() {
    if (pending_.empty()) return false;
    // Taken off the queue first: the completion may well ask for the next load.
    RewardedInterstitialLoadCallback completion = std::move(pending_.front());
    pending_.erase(pending_.begin());
    interstitials_.push_back(std::make_shared<FakeRewardedInterstitialAd>());
    // Without a completion the load still leaves the queue and its ad is still kept.
    if (completion) completion(interstitials_.back(), std::nullopt);
    return true;
}

bool FakeAdsSdk::FailInterstitialLoad(std::optional<LoadAdError> error) {
    if (pending_.empty()) return false;
    RewardedInterstitialLoadCallback completion = std::move(pending_.front());
    pending_.erase(pending_.begin());
    // The completion gets a null ad, and no error either when the caller passed nullopt.
    if (completion) completion(nullptr, std::move(error));
    return true;
}

namespace {
// The events of an ad on screen; the two kinds name them differently.
template <class Ad>
void OnScreen(Ad& ad, AdEvent event, void (Ad::*fail)(), void (Ad::*open)(), void (Ad::*close)()) {
    switch (event) {
        case AdEvent::Failed:
            (ad.*fail)();
            break;
        case AdEvent::Shown:
            (ad.*open)();
            break;
        case AdEvent::Reward:
            ad.EarnReward(FakeAdsSdk::kReward.Type, FakeAdsSdk::kReward.Amount);
            break;
        case AdEvent::Closed:
            (ad.*close)();
            break;
        // Report deals with Loaded before it gets here; the case keeps the switch complete.
        case AdEvent::Loaded:
            break;
    }
}
}  // namespace

// A failure while an ad is on screen is a failure to show it; otherwise the pending load fails.
std::string FakeAdsSdk::Report(AdKind kind, AdEvent event) {
    if (kind == AdKind::Rewarded) {
        FakeRewardedAd* shown = nullptr;
        FakeRewardedAd* loading = nullptr;
        // No early exit, so the newest match wins: with two ads loading, the later one gets the
        // event.
        for (const auto& ad : rewarded_) {
            if (ad->showing) shown = ad.get();
            if (ad->loading) loading = ad.get();
        }
        // With one ad showing and another loading, Failed goes on to the shown ad, while Loaded
        // still finishes the loading one.
        if (event == AdEvent::Loaded || (event == AdEvent::Failed && !shown)) {
            if (!loading) return "no rewarded ad is loading";
            if (event == AdEvent::Loaded)
                loading->FinishLoading();
            else
                loading->FailLoading(kFailure);
            return {};
        }
        if (!shown) return "no rewarded ad is being shown";
        OnScreen(*shown, event, &FakeRewardedAd::FailToShow, &FakeRewardedAd::Open, &FakeRewardedAd::Close);
        return {};
    }

    FakeRewardedInterstitialAd* shown = nullptr;
    for (const auto& ad : interstitials_)
        if (ad->showing) shown = ad.get();
    if (event == AdEvent::Loaded || (event == AdEvent::Failed && !shown)) {
        // Unlike the rewarded kind, this settles the oldest pending load. Either call returns
        // false only on an empty queue, which becomes the message below.
        const bool done = event == AdEvent::Loaded ? CompleteInterstitialLoad()
                                                   : FailInterstitialLoad(LoadAdError{kFailure});
        return done ? std::string() : "no rewarded-interstitial ad is loading";
    }
    if (!shown) return "no rewarded-interstitial ad is being shown";
    OnScreen(*shown, event, &FakeRewardedInterstitialAd::FailToPresent, &FakeRewardedInterstitialAd::Present,
             &FakeRewardedInterstitialAd::Dismiss);
    return {};
}

}  // namespace df
