#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include "platform/store/PreferenceStore.h"

namespace df {

// Nearly every file of the game includes this one; the services' own headers stay with the files
// that use them.
class AdsSdk;
class AndroidBridge;
class Clock;
class Files;
class LinkOpener;
class Log;
class Random;
class Screen;
class ShareSheet;
class SoundDevice;

// One run of the game: the services it reaches the outside world through, and the reset of every
// process-wide static of the game. A test, or the console's restart, makes a new Process over the
// same store and the game starts as if relaunched.
class Process {
public:
    struct Services {
        Services();
        ~Services();
        Services(Services&&) noexcept;
        Services& operator=(Services&&) noexcept;
        std::unique_ptr<PreferenceStore> store;
        std::unique_ptr<Random> random;
        std::unique_ptr<Clock> clock;
        std::unique_ptr<Files> files;
        std::unique_ptr<LinkOpener> links;
        std::unique_ptr<ShareSheet> share;
        std::unique_ptr<SoundDevice> sound;
        std::unique_ptr<Screen> screen;
        std::unique_ptr<AdsSdk> ads;
        std::unique_ptr<AndroidBridge> android;  // only on phones; null elsewhere
        std::unique_ptr<Log> log;                // a fresh in-memory log when left empty
    };

    explicit Process(Services services);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    static Process& Current();
    static bool Exists();
    // Makes this the current process again, e.g. while the world of an older one takes its frame.
    void MakeCurrent();

    PreferenceStore& Store() { return *services_.store; }
    Random& Rng() { return *services_.random; }
    const Clock& Time() const { return *services_.clock; }
    Files& Storage() { return *services_.files; }
    LinkOpener& Links() { return *services_.links; }
    ShareSheet& Share() { return *services_.share; }
    SoundDevice& Sound() { return *services_.sound; }
    df::Screen& Display() { return *services_.screen; }
    AdsSdk& Ads() { return *services_.ads; }
    // Null where the game does not run on a phone.
    AndroidBridge* Android() { return services_.android.get(); }
    df::Log& Log() { return *services_.log; }

    // Hands the services back, e.g. to start the next process over the same store.
    Services Release();

    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // A process-wide static registers here how it returns to its value at program start. The game's
    // shared fields are kept per world instead (Context.h); this is for what other threads reach.
    static void RegisterReset(std::function<void()> reset);

private:
    Services services_;
    bool quitRequested_ = false;
};

// Registers a reset at static-initialisation time:
//   static df::ResetAtProcessStart reset([] { Foo::counter = 0; });
struct ResetAtProcessStart {
    explicit ResetAtProcessStart(std::function<void()> reset) { Process::RegisterReset(std::move(reset)); }
};

// Writes a line to the log of the current process (and nowhere when there is none).
void LogLine(std::string_view line);

}  // namespace df
