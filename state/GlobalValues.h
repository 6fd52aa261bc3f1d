#pragma once
#include <string>

#include "platform/core/Context.h"

namespace df::game {

// Settings compiled into the game, and the typed accessor of the rating counter.
class GlobalValues {
public:
    // Where the store pages live, and who this app is there.
    static const std::string StoreWebHost;
    static const std::string PackageIdentifier;

    // The studio's social page in the social app's own link scheme, and on the web.
    static std::string fb;
    static std::string facebook;
    // The ad unit identifier of both rewarded ad kinds.
    static std::string videoID;
    // The store's page of this app; empty until the home screen has started.
    static df::PerWorld<std::string> RateUSLink;

    // The store page of this app, under the given scheme ("https://" or "http://").
    static std::string StorePage(const std::string& scheme);

    // Completed projects since the rating prompt was last offered. Writing flushes the store.
    static int RateCount();
    static void SetRateCount(int value);
};

}  // namespace df::game
