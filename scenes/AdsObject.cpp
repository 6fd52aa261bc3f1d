/*
 * Returns a template that builds a new Ads node at each call and points its script at the manager
 * beside it.
 */
#include "scenes/AdsObject.h"

#include "ads/AdsManager.h"
#include "ads/Ads_Script.h"
#include "platform/core/SceneNode.h"

namespace df::game {

df::Template AdsObject() {
    return [] {
        auto node = std::make_unique<df::SceneNode>("Ads");
        auto& manager = node->AddComponent<AdsManager>();
        node->AddComponent<Ads_Script>().ads = &manager;
        return node;
    };
}

}  // namespace df::game
