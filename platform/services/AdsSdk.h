#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace df {

// What an ad request carries to the network: extra key/value strings.
struct AdRequest {
    std::vector<std::pair<std::string, std::string>> extras;
};

class AdRequestBuilder {
public:
    AdRequestBuilder& AddExtra(std::string key, std::string value) {
        request_.extras.emplace_back(std::move(key), std::move(value));
        return *this;
    }
    AdRequest Build() const { return request_; }

private:
    AdRequest request_;
};

// Why a load failed, as the network tells it.
struct LoadAdError {
    std::string message;
    std::string ToString() const { return message; }
};

// What a viewer earned.
struct Reward {
    std::string Type;
    double Amount = 0.0;
};

// A rewarded ad. Attach the handlers before loading; the SDK may raise them on any thread.
class RewardedAd {
public:
    virtual ~RewardedAd() = default;

    std::function<void()> OnAdLoaded;
    std::function<void(const LoadAdError&)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdFailedToShow;
    std::function<void(const Reward&)> OnUserEarnedReward;
    std::function<void()> OnAdClosed;

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

// A rewarded-interstitial ad, handed over by a successful load.
class RewardedInterstitialAd {
public:
    virtual ~RewardedInterstitialAd() = default;

    std::function<void()> OnAdFailedToPresentFullScreenContent;
    std::function<void()> OnAdDidPresentFullScreenContent;
    std::function<void()> OnAdDidDismissFullScreenContent;
    std::function<void()> OnPaidEvent;

    virtual void Show(std::function<void(const Reward&)> userEarnedReward) = 0;
    virtual void Destroy() = 0;
    // A destroyed ad can no longer be shown, though a holder may still point at it.
    virtual bool IsDestroyed() const = 0;
};

// The mobile ads SDK: rewarded and rewarded-interstitial ads.
class AdsSdk {
public:
    // Receives the ad, or none and (usually) the reason.
    using RewardedInterstitialLoadCallback =
        std::function<void(std::shared_ptr<RewardedInterstitialAd>, std::optional<LoadAdError>)>;

    virtual ~AdsSdk() = default;

    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
    virtual void LoadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                            RewardedInterstitialLoadCallback completion) = 0;
};

}  // namespace df
