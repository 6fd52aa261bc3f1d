#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/AdsSdk.h"

namespace df {

enum class AdKind { Rewarded, RewardedInterstitial };
// What a network reports about an ad: its load completed or failed; an ad being shown opened,
// failed to show, earned its viewer a reward, or closed.
enum class AdEvent { Loaded, Failed, Shown, Reward, Closed };

struct AdLoad {
    AdKind kind;
    std::string adUnitId;
    AdRequest request;
};

// Shared by the SDK and its ads, so an ad that outlives its SDK still has somewhere to write.
using AdLoadRecord = std::shared_ptr<std::vector<AdLoad>>;

class FakeRewardedAd final : public RewardedAd {
public:
    FakeRewardedAd(std::string adUnitId, AdLoadRecord record)
        : adUnitId(std::move(adUnitId)), record_(std::move(record)) {}

    void LoadAd(const AdRequest& request) override;
    bool IsLoaded() const override { return loaded && !destroyed; }
    void Show() override;
    void Destroy() override { destroyed = true; }

    // The outcomes a test decides; each raises its handler, if one is attached.
    void FinishLoading();
    void FailLoading(const std::string& message);
    void Open();
    void FailToShow();
    void EarnReward(const std::string& type, double amount);
    void Close();

    std::string adUnitId;
    std::optional<AdRequest> loadedWith;
    bool loaded = false;
    bool loading = false;  // loaded with a request, neither finished nor failed yet
    bool showing = false;  // shown, and not yet closed or failed to show
    int shows = 0;
    bool destroyed = false;

private:
    AdLoadRecord record_;
};

class FakeRewardedInterstitialAd final : public RewardedInterstitialAd {
public:
    void Show(std::function<void(const Reward&)> userEarnedReward) override;
    void Destroy() override { destroyed = true; }
    bool IsDestroyed() const override { return destroyed; }

    void FailToPresent();
    void Present();
    // Runs the reward callback of the last Show.
    void EarnReward(const std::string& type, double amount);
    void Dismiss();
    void Pay();

    int shows = 0;
    bool destroyed = false;
    bool showing = false;  // shown, and not yet dismissed or failed to present

private:
    std::function<void(const Reward&)> rewardCallback_;
};

// The SDK where there is no ad network: headless play and tests. It records every load and
// decides nothing by itself, so in headless play every load stays pending for good and no ad is
// ever ready. A test completes loads and raises the ads' events; every event runs on the thread
// that asks for it.
class FakeAdsSdk final : public AdsSdk {
public:
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;
    void LoadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                    RewardedInterstitialLoadCallback completion) override;

    // Every load asked for, of both kinds, in order.
    const std::vector<AdLoad>& Loads() const { return *loads_; }
    size_t LoadCount(AdKind kind) const;

    // Every rewarded ad created, in order; the last is the newest.
    const std::vector<std::shared_ptr<FakeRewardedAd>>& RewardedAds() const { return rewarded_; }
    FakeRewardedAd* NewestRewardedAd() const { return rewarded_.empty() ? nullptr : rewarded_.back().get(); }
    // Every rewarded-interstitial ad handed out by a completed load, in order.
    const std::vector<std::shared_ptr<FakeRewardedInterstitialAd>>& InterstitialAds() const {
        return interstitials_;
    }
    size_t DestroyedCount() const;

    size_t PendingInterstitialLoads() const { return pending_.size(); }
    // Complete the oldest pending rewarded-interstitial load; false when none is pending.
    bool CompleteInterstitialLoad();
    bool FailInterstitialLoad(std::optional<LoadAdError> error);

    // What a scripted network reports: the event happens to the ad of that kind it can happen to
    // (the pending load, or the ad being shown). Empty when it happened, else why it cannot.
    std::string Report(AdKind kind, AdEvent event);
    // The reward a viewer earns here, and the reason a failure gives.
    static inline const Reward kReward{"coins", 10.0};
    static constexpr const char* kFailure = "No fill";

private:
    std::vector<std::shared_ptr<FakeRewardedAd>> rewarded_;
    std::vector<std::shared_ptr<FakeRewardedInterstitialAd>> interstitials_;
    AdLoadRecord loads_ = std::make_shared<std::vector<AdLoad>>();
    std::vector<RewardedInterstitialLoadCallback> pending_;
};

}  // namespace df
