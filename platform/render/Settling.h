#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace df::render {

// Which nodes have kept their place for a while, for the parts of the renderer that keep
// something drawn once for as long as what it shows stays put. A node counts as settled once it
// has not moved for a while; each time one moves again after having been kept, it must keep still
// four times as long before the next time (a seated person's head that turns now and then would
// otherwise bring the kept drawing back again and again).
class Settling {
public:
    static constexpr int kSettleFrames = 30;
    static constexpr int kLongestSettle = 30 * 64;

    // What is compared from frame to frame: a world matrix's rows, and whatever else the kept
    // drawing shows of the node.
    static constexpr size_t kStateBytes = 96;
    struct Entry {
        unsigned char state[kStateBytes];
        int stillFrames = 0;
        int settle = kSettleFrames;
        bool member = false;  // part of what is kept
        bool coarse = false;  // kept with its mesh's plainer level
        uint32_t seen = 0;
    };

    void Begin() {
        ++turn_;
        changed_ = false;
    }
    // The node's entry for this frame, with state (at most kStateBytes, the same size for a node
    // every frame) what it shows now; a change of it is a move.
    Entry& Touch(const void* node, const void* state, size_t bytes) {
        bytes = std::min(bytes, kStateBytes);
        auto [it, fresh] = entries_.try_emplace(node);
        Entry& e = it->second;
        if (fresh || std::memcmp(e.state, state, bytes) != 0) {
            std::memcpy(e.state, state, bytes);
            e.stillFrames = 0;
            if (e.member) {
                changed_ = true;
                e.settle = std::min(e.settle * 4, kLongestSettle);
            }
            e.member = false;
        } else if (e.stillFrames < e.settle) {
            ++e.stillFrames;
        }
        e.seen = turn_;
        return e;
    }
    // Forgets the nodes not touched this frame.
    void Sweep() {
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->second.seen == turn_) {
                ++it;
                continue;
            }
            if (it->second.member) changed_ = true;
            it = entries_.erase(it);
        }
    }
    static bool Settled(const Entry& e) { return e.stillFrames >= e.settle; }
    // A kept node moved or went this frame: what is kept must be drawn again.
    bool Changed() const { return changed_; }
    void MarkChanged() { changed_ = true; }

private:
    std::unordered_map<const void*, Entry> entries_;
    uint32_t turn_ = 0;
    bool changed_ = false;
};

}  // namespace df::render
