// The world's frame loop: the steps of a frame in their order (see World.h).
#include <algorithm>
#include <cassert>

#include "platform/core/World.h"

namespace df {

namespace {
// A run of seconds ends at the frame that reaches it, give or take the rounding of frame times.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

// ---- frames -------------------------------------------------------------------------------------

void World::Step() {
    ++time_.frameCount;
    const int steps = paused_ ? 0 : timeScale_;
    fixedSteps_ += static_cast<uint64_t>(steps);
    time_.deltaTime = static_cast<float>(steps / fixedFps_);
    time_.frameSeconds = static_cast<float>(1.0 / fixedFps_);
    time_.time = static_cast<double>(fixedSteps_) / fixedFps_;
    RunFrame();
}

void World::Step(float deltaTime) {
    ++time_.frameCount;
    time_.deltaTime = paused_ ? 0.0f : deltaTime * static_cast<float>(timeScale_);
    time_.frameSeconds = deltaTime;
    time_.time += time_.deltaTime;
    RunFrame();
}

void World::StepSeconds(double seconds) {
    if (paused_) return;
    const double end = time_.time + seconds - kTimeEpsilon;
    while (time_.time < end && !paused_) Step();
}

void World::ClickNode(SceneNode& node) {
    for (size_t i = 0; i < node.components_.size(); ++i) {
        auto* b = ComponentAs<Behaviour>(node.components_[i].get());
        if (b && b->enabled_) b->OnMouseDown();
    }
}

void World::Present() {
    for (auto& part : parts_) part->Present();
    RunStep(Behaviour::kPresentStep, [](Behaviour& b) { b.OnPresent(); });
}

template <class Call>
void World::RunStep(Behaviour::FrameStep step, Call call) {
    // By index: a behaviour the step enables joins the list (and waits for its Start).
    const std::vector<Behaviour*>& list = stepping_[step];
    for (size_t i = 0; i < list.size(); ++i)
        if (Behaviour* b = list[i]; b && b->started_) call(*b);
}

void World::RunStarts() {
    while (!pendingStart_.empty()) {
        std::vector<Behaviour*> starting;
        starting.swap(pendingStart_);
        for (Behaviour* b : starting) {
            if (!b || !b->enabled_ || b->started_) continue;
            b->started_ = true;
            b->Start();
        }
    }
}

void World::RunFrame() {
    MakeCurrent();
    // A scene that has just loaded starts before it sees any input: its first frame is the first
    // a player could have tapped on. What starts finds the UI placed as the last frame ended.
    for (auto& part : parts_) part->FrameBegins(!pendingStart_.empty());
    RunStarts();
    // What arrived from outside the frame runs first, where the frame's own input would.
    events_->Drain();
    for (auto& part : parts_) part->InputStep();
    RunStarts();
    RunStep(Behaviour::kUpdateStep, [](Behaviour& b) { b.Update(); });

    if (!paused_) {
        scheduler_.RunTimedCalls(time_.time);
        scheduler_.ResumeRoutines(time_, false);

        const float dt = time_.deltaTime;
        tweens_.Advance(dt);
        // Started or not: what advances is a platform part, which has no Start of its own.
        const std::vector<Behaviour*>& advancing = stepping_[Behaviour::kAdvanceStep];
        for (size_t i = 0; i < advancing.size(); ++i)
            if (Behaviour* b = advancing[i]) b->Advance(dt);
    }

    RunStep(Behaviour::kLateUpdateStep, [](Behaviour& b) { b.LateUpdate(); });

    RunEndOfFrame();
}

void World::RunEndOfFrame() {
    // A frame nobody draws is looked at only by whoever looks before the next frame: a routine at
    // the frame's end, a behaviour's Start, Present.
    const bool drawn = static_cast<bool>(renderHook);
    const bool seen = drawn && (everyFrameSeen_ || (!paused_ && scheduler_.EndOfFrameWaiting()));
    for (auto& part : parts_) part->FrameEnds(drawn, seen);
    if (renderHook) renderHook();
    if (!paused_) scheduler_.ResumeRoutines(time_, true);

    while (!destroyQueue_.empty()) {
        std::vector<SceneNode*> queue;
        queue.swap(destroyQueue_);
        for (SceneNode* n : queue) {
            if (!n || !n->Parent()) continue;
            DestroyTree(n->Parent()->DetachChild(n));
        }
    }

    if (loadPending_) {
        loadPending_ = false;
        LoadSceneNow(pendingScene_);
    }

    scheduler_.CollectRoutines();
    if (activeDirty_) {
        activeDirty_ = false;
        auto compact = [](std::vector<Behaviour*>& list, size_t step) {
            size_t out = 0;
            for (Behaviour* b : list) {
                if (!b) continue;
                b->stepIndex_[step] = out;
                list[out++] = b;
            }
            list.resize(out);
        };
        for (size_t s = 0; s < Behaviour::kFrameStepCount; ++s) compact(stepping_[s], s);
    }
    // Last, so that everything the frame wrote, its scene load included, lands in one transaction.
    process_.Store().Commit();
}

}  // namespace df
