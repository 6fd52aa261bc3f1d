#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Lifeline.h"
#include "platform/services/AdsSdk.h"

// Keeps a rewarded ad and a rewarded-interstitial ad loaded, shows one on demand (the rewarded ad
// first) and reloads after every use. The SDK may call the handlers from its own threads, so the
// ad handles sit behind a lock and the failure flags are atomic; every handler reaches the manager
// through its lifeline, so a network that calls back after the manager is gone calls nothing.
class AdsManager : public df::Behaviour {
public:
    using VideoWatched = std::function<void(bool status)>;

    // Raised with true when the viewer earns a reward, with false when an ad closes.
    class VideoDoneEvent {
    public:
        using Subscription = int;
        Subscription Subscribe(VideoWatched handler);
        void Unsubscribe(Subscription subscription);
        void Raise(bool status);
        void Clear();

    private:
        std::mutex mutex_;
        std::vector<std::pair<Subscription, VideoWatched>> handlers_;
        Subscription next_ = 0;
    };
    static VideoDoneEvent VideoDone;

    std::atomic<bool> isRewardVideoFailedToLeadandDisplay{false};
    std::atomic<bool> isRewardInterstitialFailedToLeadandDisplay{false};

    ~AdsManager() override;
    void Start() override;

    void RequestRewardedAd();
    void RequestRewardedInterstitialAd();

    bool IsRewardAdLoaded() const;
    // A held ad that has been destroyed (the reward step destroys the ad that arrived while the
    // previous one was showing) is not ready.
    bool IsRewardedInterstitialIsReady() const;

    bool ShowRewardedVideoAd();
    bool ShowRewardedInterstitialAd();

    // Rewarded ad.
    void RewardAdLoaded();
    void RewardAdFailedToLoad(const df::LoadAdError& error);
    void RewardAdOpened();
    void RewardAdFailedToShow();
    void RewardUser(const df::Reward& reward);
    void RewardAdClosed();

    // Rewarded-interstitial ad.
    void rewardedInterstitialAdLoadCallback(std::shared_ptr<df::RewardedInterstitialAd> ad,
                                            std::optional<df::LoadAdError> error);
    void userEarnedRewardCallback(const df::Reward& reward);
    void HandleAdFailedToPresent();
    void HandleAdDidPresent();
    void HandleAdDidDismiss();
    void HandlePaidEvent();

private:
    df::AdRequest CreateAdRequest() const;
    std::shared_ptr<df::RewardedAd> CurrentRewardedAd() const;
    std::shared_ptr<df::RewardedInterstitialAd> CurrentInterstitialAd() const;
    void DestroyRewardedAd();

    // Guards the two handles only; SDK calls are made outside it, so a handler the SDK raises
    // from within a call cannot deadlock.
    mutable std::mutex adsMutex_;
    std::shared_ptr<df::RewardedAd> rewardedAd;
    std::shared_ptr<df::RewardedInterstitialAd> rewardedInterstitialAd;
    df::Lifeline lifeline_;
};
