#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/Instance.h"

namespace df::render {

// Splits a frame's shadow casters into the still ones, drawn into a map of their own that is kept
// while they stay put, and the moving ones (people, fans), drawn each frame over a copy of it. A
// caster counts as still once it has not moved for a while, and it joins the still map only when
// that map is drawn again anyway: either one of its casters moved or went, or enough casters have
// settled that a redraw saves more than it costs.
class CasterSplit {
public:
    // Frames a caster must keep its place before it may count as still; each time one moves again
    // after that, it must keep still four times as long before the next time (a seated person's
    // head that turns now and then would otherwise bring the still map back again and again).
    static constexpr int kSettleFrames = 30;
    static constexpr int kLongestSettle = 30 * 64;

    void Begin();
    void Add(const void* node, int mesh, const Instance& instance);
    // Appends this frame's casters to instances, moving ones and still ones each in runs of one
    // mesh, and fills the two group lists over them.
    void Finish(std::vector<Instance>& instances, std::vector<DrawGroup>& moving,
                std::vector<DrawGroup>& still);
    // The still casters differ from those of the frame before: their map must be drawn again.
    bool StillChanged() const { return changed_; }

private:
    struct Entry {
        glm::vec4 rows[3];
        int stillFrames = 0;
        int settle = kSettleFrames;
        bool member = false;  // drawn into the still map
        uint32_t seen = 0;
    };
    struct Caster {
        Entry* entry;
        int mesh;
        Instance instance;
    };
    static void Append(std::vector<const Caster*>& casters, std::vector<Instance>& instances,
                       std::vector<DrawGroup>& groups);

    static bool Settled(const Entry& e) { return e.stillFrames >= e.settle; }

    std::unordered_map<const void*, Entry> entries_;
    std::vector<Caster> frame_;
    std::vector<const Caster*> moving_, still_;
    uint32_t turn_ = 0;
    bool changed_ = false;
};

}  // namespace df::render
