#pragma once

namespace df {

// The mobile ads SDK: rewarded and rewarded-interstitial ads.
class AdsSdk {
public:
    virtual ~AdsSdk() = default;
};

}  // namespace df
