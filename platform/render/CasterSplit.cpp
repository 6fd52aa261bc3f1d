#include "platform/render/CasterSplit.h"

#include <algorithm>
#include <cstring>

namespace df::render {

void CasterSplit::Begin() {
    ++turn_;
    frame_.clear();
    changed_ = false;
}

void CasterSplit::Add(const void* node, int mesh, const Instance& instance) {
    auto [it, fresh] = entries_.try_emplace(node);
    Entry& e = it->second;
    const bool moved = fresh || std::memcmp(e.rows, instance.rows, sizeof(e.rows)) != 0;
    if (moved) {
        std::memcpy(e.rows, instance.rows, sizeof(e.rows));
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
    frame_.push_back({&e, mesh, instance});
}

void CasterSplit::Finish(std::vector<Instance>& instances, std::vector<DrawGroup>& moving,
                         std::vector<DrawGroup>& still) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.seen == turn_) {
            ++it;
            continue;
        }
        if (it->second.member) changed_ = true;
        it = entries_.erase(it);
    }
    if (!changed_) {
        // Settled casters wait outside the still map until enough of them make a redraw worth it.
        size_t settled = 0;
        for (const Caster& c : frame_)
            if (!c.entry->member && Settled(*c.entry)) ++settled;
        changed_ = settled > 0 && settled * 8 >= std::max<size_t>(frame_.size(), 8);
    }
    if (changed_)
        for (Caster& c : frame_) c.entry->member = Settled(*c.entry);

    moving_.clear();
    still_.clear();
    for (const Caster& c : frame_) (c.entry->member ? still_ : moving_).push_back(&c);
    Append(moving_, instances, moving);
    Append(still_, instances, still);
}

void CasterSplit::Append(std::vector<const Caster*>& casters, std::vector<Instance>& instances,
                         std::vector<DrawGroup>& groups) {
    groups.clear();
    std::stable_sort(casters.begin(), casters.end(),
                     [](const Caster* a, const Caster* b) { return a->mesh < b->mesh; });
    for (const Caster* c : casters) {
        const auto at = static_cast<uint32_t>(instances.size());
        instances.push_back(c->instance);
        if (!groups.empty() && groups.back().mesh == c->mesh)
            ++groups.back().count;
        else
            groups.push_back({c->mesh, 0, at, 1});
    }
}

}  // namespace df::render
