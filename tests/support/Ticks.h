#pragma once
#include "support/Office.h"

// An office opened at a level, with time counted from the moment the office scene started, so
// tests can speak in project ticks (every second) and staff ticks (every four seconds).
struct TickedOffice : Office {
    double started = 0.0;

    void OpenOffice(int level) {
        Open(level);
        // Open runs one frame past the start of the scene.
        started = world->Time().time - 1.0 / 60.0;
    }
    // Runs frames until `seconds` of office time have passed since the scene started.
    void At(double seconds) { Seconds(started + seconds - world->Time().time); }
    void ProjectTicks(int n) { At(ElapsedTicks(1.0) + n); }
    void StaffTicks(int n) { At(4.0 * (ElapsedTicks(4.0) + n)); }

private:
    int ElapsedTicks(double period) const {
        return static_cast<int>((world->Time().time - started + 1e-6) / period);
    }
};
