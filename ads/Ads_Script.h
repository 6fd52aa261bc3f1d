#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Context.h"

namespace df::game {

class AdsManager;

// The game's way to the ads: whether a rewarded ad is ready, and showing one.
class Ads_Script : public df::Behaviour {
public:
    AdsManager* ads = nullptr;
    static df::PerWorld<Ads_Script*> current;

    void Start() override;
    void OnDestroy() override;

    bool IsRewardAdReady() const;
    bool ShowRewardedVideoAd();
};

}  // namespace df::game
