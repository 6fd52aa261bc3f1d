#include "scenes/HomeScene.h"

#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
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
    background.GetComponent<df::RectTransform>()->anchorMin = {0.0f, 0.0f};
    background.GetComponent<df::RectTransform>()->anchorMax = {1.0f, 1.0f};
    // The studio shows through the veil; the title sits on a card of its own so it reads over it.
    Backed(canvas, "TitleCard", {640.0f, 530.0f}, {760.0f, 210.0f}, "panel", palette::kTitleCard);
    Label(canvas, "Title", "Deskforge", {640.0f, 560.0f}, {900.0f, 120.0f}, 72.0f);
    Label(canvas, "Tagline", "Best Business Startup Simulator", {640.0f, 480.0f}, {900.0f, 50.0f}, 28.0f)
        .color = palette::kCaption;

    auto& home = canvas.AddComponent<HomeScript>();
    home.AdsTemplate = AdsObject();
    home.Icons = {"volume_off", "volume_on"};

    Control(canvas, "StartBusiness", "Start Business", {640.0f, 350.0f}, {360.0f, 90.0f},
            [&home] { home.StartBusiness(); });
    Control(
        canvas, "Rate", "Rate", {420.0f, 200.0f}, {180.0f, 70.0f}, [&home] { home.Rate(); }, "icon_rate");
    Control(
        canvas, "Like", "Like", {640.0f, 200.0f}, {180.0f, 70.0f}, [&home] { home.Like(); }, "icon_like");
    canvas.AddComponent<ShareUpdated>();
    // No picture of its own: the player shares what the screen shows.
    Control(
        canvas, "Share", "Share", {860.0f, 200.0f}, {180.0f, 70.0f}, [&home] { home.Share(nullptr); },
        "icon_share");
    df::Button& toggle = Control(canvas, "ToggleMusic", "", {1200.0f, 650.0f}, {90.0f, 90.0f},
                                 [&home] { home.ToggleMusic(); });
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
