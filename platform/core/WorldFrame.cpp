// The world's frame loop: the steps of a frame in their order (see World.h).
#include <algorithm>
#include <cassert>

#include "platform/core/World.h"
#include "platform/ui/Panel.h"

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

void World::RunInput() {
    input_.Set(inputSource_->Poll());
    std::vector<SceneNode*> presses;
    presses.swap(pendingPresses_);
    for (SceneNode* n : presses) {
        if (!n || !n->ActiveInHierarchy()) continue;
        if (Button* b = n->GetComponent<Button>()) ui_.Press(*b);
    }
    RunKeys();

    const glm::vec2 at(input_.MousePosition());
    // A second finger makes the gesture a pinch: what the first one pressed is not pressed.
    const bool cancelled = input_.PointerCancelled() || input_.Pinching();
    const bool held = input_.GetMouseButton() && !cancelled;
    // A slider grabbed by an earlier press follows the pointer until it lets go.
    ui_.Drag(held, at.x);
    // A pointer at rest over an unchanged screen and stack hovers what it hovered: the hit test
    // walks the whole UI, and most frames nobody touches anything.
    const HoverKey key{at, screen_, ui_.Stack().size(), ui_.Top(), uiVersion_};
    if (!input_.GetMouseButtonDown() && !held && !ui_.Held() && lastHover_ && *lastHover_ == key) {
        ui_.EndPress();
        return;
    }
    lastHover_ = key;
    const UiHit onUi = UiHitAmongCanvases(Canvases(), at, screen_, &ui_);
    SceneNode* under = onUi.control ? onUi.control->NodePtr() : nullptr;
    // A finger that has lifted is nowhere: it hovers nothing.
    ui_.SetHovered(input_.Touch() && !held ? nullptr : under);

    if (!input_.GetMouseButtonDown()) {
        // A control that closed or stopped taking presses while held lets go at once.
        SceneNode* control = ui_.Held();
        const Button* button = control ? control->GetComponent<Button>() : nullptr;
        if (control && (!control->ActiveInHierarchy() || !button || !button->interactable)) ui_.DropHeld();
        if (held) return;
        // The release: it presses the control the press began on, if it is still under the pointer.
        control = ui_.Held();
        ui_.EndPress();
        if (control && !cancelled && control == under) ui_.Press(*onUi.control);
        return;
    }

    // A control waits for the release; a slider follows the pointer from the press on.
    ui_.BeginPress(under, onUi.onUi);
    if (!onUi.control && onUi.slider)
        ui_.Grab(*onUi.slider, at.x, ScreenRect(onUi.slider->Node(), screen_));
    else if (!onUi.control)
        ui_.SetSelected(nullptr);
    // A press on the UI stays there: the office under a panel, a button or a dimmed dialog never
    // hears of it.
    if (onUi.onUi) return;
    Camera* cam = MainCamera();
    if (!cam) return;
    cam->pixelSize = screen_;
    auto hit = Raycast(cam->ScreenPointToRay(glm::vec2(input_.MousePosition())), cam->farClip, kAllLayers);
    if (!hit) return;
    ClickNode(*hit->node);
}

void World::ClickNode(SceneNode& node) {
    for (size_t i = 0; i < node.components_.size(); ++i) {
        auto* b = ComponentAs<Behaviour>(node.components_[i].get());
        if (b && b->enabled_) b->OnMouseDown();
    }
}

bool World::UiPlaced() {
    if (!placed_ || placed_->ui != uiVersion_ || placed_->screen != screen_) return false;
    const std::vector<SceneNode*>& canvases = Canvases();
    if (canvases.size() != placed_->scales.size()) return false;
    for (size_t i = 0; i < canvases.size(); ++i)
        if (canvases[i]->GetComponent<Canvas>()->scaleFactor != placed_->scales[i]) return false;
    return true;
}

void World::PlaceUi() {
    anchorsOwed_ = false;
    if (UiPlaced()) {
        // Debug builds hold every run-time writer of the layout's fields to telling the version.
        assert(AnchorsInPlace(Canvases(), screen_) && "the UI changed and its version did not");
        return;
    }
    const std::vector<SceneNode*>& canvases = Canvases();
    ApplyAnchorsToCanvases(canvases, screen_);
    // Its own moves included: what it placed stands placed.
    Placed placed{uiVersion_, screen_, {}};
    placed.scales.reserve(canvases.size());
    for (SceneNode* canvas : canvases) placed.scales.push_back(canvas->GetComponent<Canvas>()->scaleFactor);
    placed_ = std::move(placed);
}

void World::Present() {
    if (anchorsOwed_) PlaceUi();
    for (size_t i = 0; i < active_.size(); ++i)
        if (Behaviour* b = active_[i]; b && b->started_) b->OnPresent();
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
    if (anchorsOwed_ && !pendingStart_.empty()) PlaceUi();
    RunStarts();
    // The UI is where the screen's shape puts it before the pointer is tested against it.
    PlaceUi();
    RunInput();
    RunStarts();
    for (size_t i = 0; i < active_.size(); ++i) {
        Behaviour* b = active_[i];
        if (b && b->started_) b->Update();
    }

    if (!paused_) {
        scheduler_.RunTimedCalls(time_.time);
        scheduler_.ResumeRoutines(time_, false);

        const float dt = time_.deltaTime;
        tweens_.Advance(dt);
        for (size_t i = 0; i < advancing_.size(); ++i)
            if (Behaviour* b = advancing_[i]) b->Advance(dt);
    }

    for (size_t i = 0; i < active_.size(); ++i) {
        Behaviour* b = active_[i];
        if (b && b->started_) b->LateUpdate();
    }

    RunEndOfFrame();
}

void World::RunEndOfFrame() {
    if (renderHook) {
        // What the frame opened or moved is drawn in place. A frame nobody draws places it only
        // for whoever looks before the next frame places it anyway: a routine at the frame's end,
        // a behaviour's Start, Present.
        if (everyFrameSeen_ || (!paused_ && scheduler_.EndOfFrameWaiting()))
            PlaceUi();
        else
            anchorsOwed_ = true;
    }
    // The focus ring follows what the frame opened or closed, drawn or not.
    KeepFocus();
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
        auto compact = [](std::vector<Behaviour*>& list, size_t Behaviour::*index) {
            size_t out = 0;
            for (Behaviour* b : list) {
                if (!b) continue;
                b->*index = out;
                list[out++] = b;
            }
            list.resize(out);
        };
        compact(active_, &Behaviour::activeIndex_);
        compact(advancing_, &Behaviour::advanceIndex_);
    }
    // Last, so that everything the frame wrote, its scene load included, lands in one transaction.
    process_.Store().Commit();
}

}  // namespace df
