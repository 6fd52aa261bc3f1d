/*
 * Saves a picture as a PNG in the data folder and opens the share sheet once the file exists.
 * There are two paths: ShareScreenshotWithText shares a given texture or a screen capture under a
 * fixed name, while Screenshot reads the pixels itself and saves them under a time-stamped name.
 * Both end in a routine that polls for the file, so the calls return before anything is shared.
 */
#include "shell/ShareUpdated.h"

#include "platform/core/Clock.h"
#include "platform/core/Process.h"
#include "platform/services/Files.h"
#include "platform/services/Links.h"
#include "platform/services/Png.h"
#include "platform/services/Screen.h"
#include "state/GlobalValues.h"

namespace df::game {

namespace {

// Seconds between two looks for the file.
constexpr double kFileCheckInterval = 0.05;

df::Files& Storage() {
    return df::Process::Current().Storage();
}

std::string InDataFolder(const std::string& name) {
    return Storage().DataFolder() + "/" + name;
}

void OpenShareSheet(const std::string& path, const std::string& subject, const std::string& text) {
    df::ShareSheet::Request request;
    request.file = path;
    request.subject = subject;
    request.text = text;
    df::Process::Current().Share().Share(request);
}

}  // namespace

float ShareUpdated::width() const {
    return df::Process::Current().Display().Size().x;
}

float ShareUpdated::height() const {
    return df::Process::Current().Display().Size().y;
}

void ShareUpdated::ShareScreenshotWithText(const df::Texture* texture) {
    // Kept in a member because delayedShare reads it only after its wait.
    url = GlobalValues::StorePage("http://");
    const std::string path = InDataFolder(ScreenshotName);
    // The wait below must only ever see the new picture.
    if (Storage().Exists(path)) Storage().Delete(path);
    // The capture gets the bare name and WriteBytes the full path; the wait looks at the full
    // path, so both have to end up in the data folder.
    if (!texture)
        df::Process::Current().Display().CaptureToFile(ScreenshotName);
    else
        Storage().WriteBytes(path, df::EncodePng(*texture));
    StartRoutine(delayedShare(path));
}

// The path is taken by value so that the suspended routine owns its copy; a reference could
// outlive the caller's string.
df::Routine ShareUpdated::delayedShare(std::string path) {
    while (!Storage().Exists(path)) co_await df::WaitSeconds(kFileCheckInterval);
    OpenShareSheet(path, "Deskforge", "Best Business Startup Simulator.\n" + url + "\n");
}

void ShareUpdated::Screenshot() {
    StartRoutine(GetScreenshot());
}

df::Routine ShareUpdated::GetScreenshot() {
    // Reading waits for the end of the frame, when the picture is fully drawn.
    co_await df::WaitEndOfFrame();
    const df::Texture texture = df::Process::Current().Display().ReadPixels(0, 0, static_cast<int>(width()),
                                                                            static_cast<int>(height()));
    Save_Screenshot(texture);
}

void ShareUpdated::Save_Screenshot(const df::Texture& texture) {
    const df::Clock& clock = df::Process::Current().Time();
    // The time prefix keeps earlier pictures, but it counts whole seconds, so two saves within one
    // second get the same name.
    const std::string path =
        InDataFolder(df::FormatDateTime(clock.Now(), "dd-MM-yyyy_HH:mm:ss", clock) + "_" + ScreenshotName);
    Storage().WriteBytes(path, df::EncodePng(texture));
    StartRoutine(DelayedShare_Image(path));
}

df::Routine ShareUpdated::DelayedShare_Image(std::string path) {
    while (!Storage().Exists(path)) co_await df::WaitSeconds(kFileCheckInterval);
    ShareSheet_Image(path);
}

void ShareUpdated::ShareSheet_Image(const std::string& path) {
    OpenShareSheet(path, "Subject goes here", "Hello world!");
}

void ShareUpdated::Clear_SavedScreenShots() {
    for (const std::string& path : Storage().List(Storage().DataFolder(), "*.png")) Storage().Delete(path);
}

}  // namespace df::game
