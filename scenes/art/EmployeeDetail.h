#pragma once
#include <string>
#include <vector>

namespace df {
class SceneNode;
}

namespace art {

// Which of the two levels of the shared body meshes a figure is drawn with. Seen from the office
// camera a figure is a few dozen pixels tall and the plain level suffices; a camera zoomed or
// placed close gets the finer one. The two bounds keep a figure at the edge from flickering.
class EmployeeDetail {
public:
    // Metres from the camera to the hips: nearer is a close-up (a camera placed by a figure, someone
    // walking right under a zoomed camera); the office's own view, zoomed or not, stays plain.
    static constexpr float kNearerThan = 3.0f;
    static constexpr float kFurtherThan = 3.4f;  // back to the plain one

    // The parts of the figure under `person` that wear a body mesh, drawn plain.
    void Collect(df::SceneNode& person);
    // Picks the level for a camera `distance` metres away.
    void Update(float distance);
    bool Near() const { return near_; }

private:
    struct Part {
        df::SceneNode* node;
        std::string plain;
    };
    std::vector<Part> parts_;
    bool near_ = false;
};

}  // namespace art
