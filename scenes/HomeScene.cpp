#include "scenes/HomeScene.h"
#include "platform/physics/Camera.h"

#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Ui.h"
#include "scenes/AdsObject.h"
#include "scenes/ComfortPanels.h"
#include "scenes/HomeBackdrop.h"
#include "scenes/NoticeNode.h"
#include "scenes/OfficeUiKit.h"
#include "scenes/SoundTemplates.h"
#include "scenes/art/UiPalette.h"
#include "shell/HomeScript.h"
#include "shell/ShareUpdated.h"
#include "shell/SoundSettings.h"

namespace df::game {

using namespace officeui;

void BuildHomeScene(df::Scene& scene) {
    df::SceneNode& root = *scene.root;
    df::SceneNode& camera = root.AddChild("MainCamera");
    camera.SetLocalPosition({0.0f, 1.6f, -4.0f});
    camera.AddComponent<df::Camera>();
    BuildHomeBackdrop(root);

    df::SceneNode& canvas = UiCanvas(root);
    // The backdrop stretches over the whole window, whatever its shape.
    df::SceneNode& background = Backed(canvas, "Background", {640.0f, 360.0f}, {0.0f, 0.0f},
                                       "home_background", palette::kHomeBackground);
    Shape(background, Stretch({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}));
    // The title and the main controls stand in one column between the corner controls at the top
    // and New Company at the bottom; on a small screen the column shrinks as one to fit there. The
    // gap over the social row leaves the studio's monitor in sight.
    df::SceneNode& room = Box(canvas, "Menu", {640.0f, 358.0f}, {1256.0f, 492.0f});
    Shape(room, Stretch({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -2}, {-24, -228}));
    df::SceneNode& column = Box(room, "MenuColumn", {0, 0}, {680.0f, 460.0f});
    column.GetComponent<df::RectTransform>()->fit = true;
    Shape(column, Pin({0.5f, 0.5f}, {0, 0}, {680, 460}));
    // The studio shows through the veil; the title sits on a card of its own so it reads over it.
    Backed(column, "TitleCard", {0.0f, 140.0f}, {680.0f, 180.0f}, "panel", palette::kTitleCard);
    Label(column, "Title", "Deskforge", {0.0f, 170.0f}, {640.0f, 90.0f}, 64.0f);
    Label(column, "Tagline", "Best Business Startup Simulator", {0.0f, 90.0f}, {640.0f, 44.0f}, 28.0f).color =
        palette::kCaption;

    auto& home = canvas.AddComponent<HomeScript>();
    home.AdsTemplate = AdsObject();
    home.Icons = {"volume_off", "volume_on"};

    Control(column, "StartBusiness", "Start Business", {0.0f, -14.0f}, {380.0f, 96.0f},
            [&home] { home.StartBusiness(); });
    const glm::vec2 social{200.0f, 84.0f};
    Control(
        column, "Rate", "Rate", {-220.0f, -188.0f}, social, [&home] { home.Rate(); }, "icon_rate");
    Control(
        column, "Like", "Like", {0.0f, -188.0f}, social, [&home] { home.Like(); }, "icon_like");
    canvas.AddComponent<ShareUpdated>();
    // No picture of its own: the player shares what the screen shows.
    Control(
        column, "Share", "Share", {220.0f, -188.0f}, social, [&home] { home.Share(nullptr); }, "icon_share");
    df::Button& toggle = Control(canvas, "ToggleMusic", "", {1200.0f, 650.0f}, {96.0f, 96.0f},
                                 [&home] { home.ToggleMusic(); });
    toggle.Node().AddComponent<df::SpokenName>("Sound on or off");
    Shape(toggle.Node(), Pin({1, 1}, {-12, -12}, {96, 96}));
    home.VolumeIcon = &Picture(toggle.Node(), "VolumeIcon", home.Icons[1], {0.0f, 0.0f}, {64.0f, 64.0f});

    auto& sound = canvas.AddComponent<SoundSettings>();
    sound.BGSoundTemplate = sounds::BackgroundMusic();
    sound.BeepSoundTemplate = sounds::Beep();
    sound.SuccessSoundTemplate = sounds::Success();
    sound.ColorCompleteSoundTemplate = sounds::ColorComplete();

    BuildHomeComforts(canvas);
    StackLayer(canvas);
    BuildNoticeNode(canvas);
}

}  // namespace df::game
