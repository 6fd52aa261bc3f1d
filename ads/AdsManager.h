#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/EventQueue.h"
#include "platform/core/Lifeline.h"
#include "platform/core/Signal.h"
#include "platform/services/AdsSdk.h"

namespace df::game {

// Keeps a rewarded ad and a rewarded-interstitial ad loaded, shows one on demand (the rewarded ad
// first) and reloads after every use. The SDK may call the handlers from its own threads: such a
// call waits in the world's event queue and runs in the next frame's input step, on the game's
// thread. Every handler reaches the manager through its lifeline, so a network that calls back
// after the manager is gone (a restart) calls nothing.
class AdsManager : public df::Behaviour {
public:
    using VideoWatched = std::function<void(bool status)>;

    // Raised with true when the viewer earns a reward, with false when an ad closes. A subscriber
    // holds its subscription: the handler goes when the subscription does.
    class VideoDoneEvent {
    public:
        using Subscription = df::Connection;
        [[nodiscard]] Subscription Subscribe(VideoWatched handler) {
            return signal_.Connect(std::move(handler));
        }
        void Unsubscribe(const Subscription& subscription) { subscription.Disconnect(); }
        void Raise(bool status) { signal_.Raise(status); }
        void Clear() { signal_.Clear(); }

    private:
        df::Signal<bool> signal_;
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
    // A handler for the SDK: it reaches this manager on the game's thread, while it lives.
    template <class F>
    auto Bind(F handler) {
        return lifeline_.BindOnOwnerThread(Events(), std::move(handler));
    }
    const std::shared_ptr<df::EventQueue>& Events();

    // Guards the two handles only; SDK calls are made outside it, so a handler the SDK raises
    // from within a call cannot deadlock.
    mutable std::mutex adsMutex_;
    std::shared_ptr<df::RewardedAd> rewardedAd;
    std::shared_ptr<df::RewardedInterstitialAd> rewardedInterstitialAd;
    std::shared_ptr<df::EventQueue> events_;
    df::Lifeline lifeline_;
};

}  // namespace df::game
