#pragma once
#include <string>
#include <vector>

namespace df {
class SceneNode;
}

namespace df::game {

namespace art {

// Which level of the shared body meshes a figure is drawn with. Seen from the office camera a
// figure is a hundred pixels tall or less and the far level suffices; a zoomed camera gets the
// plain one, and a camera placed close the finer one. Each bound is crossed back a little further
// on, so a figure at the edge does not flicker between two levels.
class EmployeeDetail {
public:
    enum class Level { Far, Plain, Near };
    // Metres from the camera to the hips: nearer than kNearerThan is a close-up (a camera placed by
    // a figure, someone walking right under a zoomed camera); past kFartherThan is the office's own
    // view, unzoomed.
    static constexpr float kNearerThan = 3.0f;
    static constexpr float kFartherThan = 5.5f;
    static constexpr float kBackAcross = 0.4f;

    // The parts of the figure under `person` that wear a body mesh, drawn plain.
    void Collect(df::SceneNode& person);
    // Picks the level for a camera `distance` metres away.
    void Update(float distance);
    Level Shown() const { return level_; }
    bool Near() const { return level_ == Level::Near; }

private:
    struct Part {
        df::SceneNode* node;
        std::string plain;
    };
    std::vector<Part> parts_;
    Level level_ = Level::Plain;
};

}  // namespace art

}  // namespace df::game
