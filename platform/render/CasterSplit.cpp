/*
 * Sorts a frame's shadow casters into moving and still ones and writes both out as instances with
 * draw groups. Each frame runs Begin, then Add per caster, then Finish, which settles membership
 * before it splits, because the split reads the member flag. That flag sits in the Settling
 * entries and carries over unless the still set changes.
 */
#include "platform/render/CasterSplit.h"

#include <algorithm>
#include <cstring>

namespace df::render {

void CasterSplit::Begin() {
    settling_.Begin();
    frame_.clear();
}

void CasterSplit::Add(const void* node, int mesh, const Instance& instance, const glm::vec3& centre,
                      const glm::vec3& extent) {
    frame_.push_back({&settling_.Touch(node, instance.rows, sizeof(instance.rows)), mesh, instance,
                      centre - extent, centre + extent});
}

void CasterSplit::Finish(std::vector<Instance>& instances, std::vector<DrawGroup>& moving,
                         std::vector<DrawGroup>& still) {
    settling_.Sweep();
    bool changed = settling_.Changed();
    if (!changed) {
        // Settled casters wait outside the still map until enough of them make a redraw worth it.
        size_t settled = 0;
        for (const Caster& c : frame_)
            if (!c.entry->member && Settling::Settled(*c.entry)) ++settled;
        // At least an eighth of the casters must be waiting: one is enough among 8 or fewer, while
        // 80 need 10.
        changed = settled > 0 && settled * 8 >= std::max<size_t>(frame_.size(), 8);
        if (changed) settling_.MarkChanged();
    }
    if (changed)
        for (Caster& c : frame_) c.entry->member = Settling::Settled(*c.entry);

    moving_.clear();
    still_.clear();
    // An inside-out box, so the first moving caster's corners replace both values.
    movingMin_ = glm::vec3(1e30f);
    movingMax_ = glm::vec3(-1e30f);
    movingBoxes_.clear();
    for (const Caster& c : frame_) {
        (c.entry->member ? still_ : moving_).push_back(&c);
        if (c.entry->member) continue;
        movingMin_ = glm::min(movingMin_, c.lo);
        movingMax_ = glm::max(movingMax_, c.hi);
        movingBoxes_.push_back({c.lo, c.hi});
    }
    Append(moving_, instances, moving);
    Append(still_, instances, still);
}

void CasterSplit::Append(std::vector<const Caster*>& casters, std::vector<Instance>& instances,
                         std::vector<DrawGroup>& groups) {
    groups.clear();
    // Stable, so casters of one mesh keep the order they were added in.
    std::stable_sort(casters.begin(), casters.end(),
                     [](const Caster* a, const Caster* b) { return a->mesh < b->mesh; });
    for (const Caster* c : casters) {
        // Counted over the whole shared list, which may already hold other instances.
        const auto at = static_cast<uint32_t>(instances.size());
        instances.push_back(c->instance);
        if (!groups.empty() && groups.back().mesh == c->mesh)
            ++groups.back().count;
        else
            groups.push_back({c->mesh, 0, at, 1});
    }
}

}  // namespace df::render
