#pragma once
#include <array>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Context.h"
#include "platform/core/Template.h"
#include "ui/Toast.h"

namespace df {
class Image;
struct Texture;
}  // namespace df

namespace df::game {

// The home screen: opens the office of the stored level, switches the sound on and off, and
// leads out to the store page, the studio's page and the share sheet.
class HomeScript : public df::Behaviour {
public:
    static constexpr const char* kSavesFailNotice = Toast::kSavesFailNotice;

    df::Template AdsTemplate;
    static df::PerWorld<bool> isAdsInit;
    df::Image* VolumeIcon = nullptr;
    // Sprites: [0] shown while muted, [1] while the sound is on.
    std::array<std::string, 2> Icons;

    void Start() override;
    void Update() override;

    void StartBusiness();
    void Rate();
    void Like();
    // Shares icon, or a capture of the screen when there is none.
    void Share(const df::Texture* icon);
    void ToggleMusic();
    void setUpVolume();
};

}  // namespace df::game
