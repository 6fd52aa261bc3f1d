/*
 * Queues scripted input and hands it out one frame per Poll, and answers key queries on the frame
 * an Input holds. Taps, drags and pinches become queue entries that Poll consumes from the front.
 * Both queuing and polling update last_, the place where the pointer rests when a frame names no
 * position of its own.
 */
#include "platform/ui/Input.h"

#include <algorithm>
#include <cmath>

namespace df {

void ScriptedInput::Push(InputFrame frame) {
    Queued q;
    q.frame = std::move(frame);
    frames_.push_back(std::move(q));
}

void ScriptedInput::PressKey(Key key) {
    InputFrame f;
    // After a queued Tap, last_ is already the tap's position, so the key lands there even though
    // nothing has been polled yet.
    f.pointer = last_;
    f.keysPressed.push_back(key);
    f.keysHeld.push_back(key);
    Push(std::move(f));
}

void ScriptedInput::Tap(glm::vec2 position) {
    InputFrame f;
    f.pointerDown = true;
    f.pointerHeld = true;
    f.pointer = position;
    Push(std::move(f));
    last_ = position;
    InputFrame up;
    up.pointer = position;
    Push(std::move(up));
}

void ScriptedInput::Drag(glm::vec2 from, glm::vec2 to, int frames) {
    Gesture(from, to, frames, 0.0f);
}

// Takes frames + 2 polls: one going down, the moves, one release. The moves share a single queue
// entry.
void ScriptedInput::Gesture(glm::vec2 from, glm::vec2 to, int frames, float pinchStep) {
    // An entry with 0 moves would be read by Poll as an ordinary frame.
    frames = std::max(frames, 1);
    InputFrame down;
    down.pointerDown = true;
    down.pointerHeld = true;
    down.pointer = from;
    Push(std::move(down));
    Queued moves;
    moves.from = from;
    moves.to = to;
    moves.moves = frames;
    moves.pinchStep = pinchStep;
    frames_.push_back(moves);
    InputFrame up;
    up.pointer = to;
    Push(std::move(up));
    last_ = to;
}

void ScriptedInput::Focus(bool gained) {
    InputFrame f;
    f.pointer = last_;
    (gained ? f.focusGained : f.focusLost) = true;
    Push(std::move(f));
}

void ScriptedInput::Wheel(float notches) {
    InputFrame f;
    f.pointer = last_;
    f.wheel = notches;
    Push(std::move(f));
}

void ScriptedInput::Pinch(glm::vec2 centre, float scale, int frames) {
    frames = std::max(frames, 1);
    // Half the fingers' distance at the start: two fingers a comfortable thumb's spread apart.
    constexpr float kHalfSpread = 100.0f;
    // The step is the frames-th root, since the per-frame factors multiply: a scale of 4 over 2
    // frames gives 2 each, and 2 * 2 = 4.
    Gesture(centre - glm::vec2(kHalfSpread, 0.0f), centre - glm::vec2(kHalfSpread * scale, 0.0f), frames,
            std::pow(scale, 1.0f / static_cast<float>(frames)));
}

InputFrame ScriptedInput::Poll() {
    if (frames_.empty()) {
        InputFrame idle;
        idle.pointer = last_;
        return idle;
    }
    Queued& front = frames_.front();
    InputFrame f;
    if (front.moves > 0) {
        // Counting before use makes k run from 1 to moves, so the last move lands exactly on the
        // target: 0 to 100 in 4 moves gives 25, 50, 75, 100.
        const int k = ++front.done;
        f.pointerHeld = true;
        f.pointer =
            front.from + (front.to - front.from) * (static_cast<float>(k) / static_cast<float>(front.moves));
        if (front.pinchStep > 0.0f) {
            f.pinching = true;
            f.pinch = front.pinchStep;
        }
        if (k == front.moves) frames_.pop_front();
    } else {
        f = std::move(front.frame);
        // Pops only after the frame has been moved out, as front refers into the queue.
        frames_.pop_front();
    }
    last_ = f.pointer;
    return f;
}

void HoldPressedKeys(InputFrame& frame) {
    for (Key k : frame.keysPressed)
        if (std::find(frame.keysHeld.begin(), frame.keysHeld.end(), k) == frame.keysHeld.end())
            frame.keysHeld.push_back(k);
}

bool Input::GetKeyDown(Key key) const {
    return std::find(frame_.keysPressed.begin(), frame_.keysPressed.end(), key) != frame_.keysPressed.end();
}

bool Input::GetKey(Key key) const {
    return std::find(frame_.keysHeld.begin(), frame_.keysHeld.end(), key) != frame_.keysHeld.end();
}

void Input::ConsumeKey(Key key) {
    // Cleared from both lists, so GetKeyDown and GetKey agree until Set brings another frame.
    for (auto* keys : {&frame_.keysPressed, &frame_.keysHeld})
        keys->erase(std::remove(keys->begin(), keys->end(), key), keys->end());
}

}  // namespace df
