#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/Instance.h"
#include "platform/render/MoverRects.h"
#include "platform/render/Settling.h"

namespace df::render {

// Splits a frame's shadow casters into the still ones, drawn into a map of their own that is kept
// while they stay put, and the moving ones (people, fans), drawn each frame over a copy of it. A
// caster counts as still once it has not moved for a while, and it joins the still map only when
// that map is drawn again anyway: either one of its casters moved or went, or enough casters have
// settled that a redraw saves more than it costs (see Settling for how long a caster must wait).
class CasterSplit {
public:
    void Begin();
    // centre and extent: the caster's box in the world.
    void Add(const void* node, int mesh, const Instance& instance, const glm::vec3& centre,
             const glm::vec3& extent);
    // Appends this frame's casters to instances, moving ones and still ones each in runs of one
    // mesh, and fills the two group lists over them.
    void Finish(std::vector<Instance>& instances, std::vector<DrawGroup>& moving,
                std::vector<DrawGroup>& still);
    // The still casters differ from those of the frame before: their map must be drawn again.
    bool StillChanged() const { return settling_.Changed(); }
    // The box the moving casters fill this frame (lo above hi when none moves).
    glm::vec3 MovingMin() const { return movingMin_; }
    glm::vec3 MovingMax() const { return movingMax_; }
    // Each moving caster's box, in the scene tree's order.
    const std::vector<Box>& MovingBoxes() const { return movingBoxes_; }

private:
    using Entry = Settling::Entry;
    struct Caster {
        Entry* entry;
        int mesh;
        Instance instance;
        glm::vec3 lo, hi;
    };
    static void Append(std::vector<const Caster*>& casters, std::vector<Instance>& instances,
                       std::vector<DrawGroup>& groups);

    Settling settling_;
    std::vector<Caster> frame_;
    std::vector<const Caster*> moving_, still_;
    glm::vec3 movingMin_{1e30f}, movingMax_{-1e30f};
    std::vector<Box> movingBoxes_;
};

}  // namespace df::render
