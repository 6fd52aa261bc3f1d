#pragma once
#include <memory>

#include "platform/core/Process.h"
#include "platform/core/World.h"
#include "platform/fake/TestServices.h"

// A process with test services and an empty world, stepping fixed 1/60 s frames.
struct HeadlessWorld {
    explicit HeadlessWorld(uint64_t seed = 1) : process(df::MakeTestServices(seed)), world(process) {}
    df::Process process;
    df::World world;
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step();
    }
    void Seconds(double s) { world.StepSeconds(s); }
};
