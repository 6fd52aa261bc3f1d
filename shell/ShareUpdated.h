#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/services/Texture.h"

namespace df::game {

// Shares a picture of the game through the phone's share sheet: writes it as a PNG file into the
// data folder, waits until the file is there, then hands it over with the store link.
class ShareUpdated : public df::Behaviour {
public:
    std::string ScreenshotName = "screenshot.png";

    // The screen's size in pixels.
    float width() const;
    float height() const;

    // With no texture the screen is captured, and the file only shows up once the frame is drawn.
    void ShareScreenshotWithText(const df::Texture* texture);
    void Screenshot();
    df::Routine GetScreenshot();
    // Deletes every PNG directly in the data folder: the shared picture and the time-stamped ones.
    void Clear_SavedScreenShots();

private:
    // Waits, with no limit, for the file to exist: a capture that never lands shares nothing.
    df::Routine delayedShare(std::string path);
    void Save_Screenshot(const df::Texture& texture);
    df::Routine DelayedShare_Image(std::string path);
    void ShareSheet_Image(const std::string& path);

    std::string url;
};

}  // namespace df::game
