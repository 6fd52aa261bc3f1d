#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace df {
class SceneNode;
class Text;
}  // namespace df

namespace df::game {

// A line chart made of UI nodes, on the node of its plot area: the line is a row of thin images,
// one per segment, each turned to run from one point to the next (RectTransform::rotation), and
// the axes carry text labels at their ends. The nodes are made with the scene; plotting places
// them and shows as many segments as the points need.
class LineChart : public df::Component {
public:
    static constexpr float kThickness = 3.0f;

    std::vector<df::SceneNode*> segments;  // children of the plot area, inactive until used
    df::Text* yMin = nullptr;
    df::Text* yMax = nullptr;
    df::Text* xFirst = nullptr;
    df::Text* xLast = nullptr;

    struct Point {
        float x = 0.0f;
        float y = 0.0f;
    };
    // Points in increasing x. The y range runs from the lowest to the highest point (one unit
    // either side of a flat line) and its ends are labelled as whole numbers; the x range runs
    // from the first point to the last, its ends labelled as given. A single point is shown as a
    // short dash at the right end.
    void Plot(const std::vector<Point>& points, const std::string& firstLabel, const std::string& lastLabel);
    // Where a point of the last plot lies in the plot area's local pixels (centre at 0, 0).
    glm::vec2 Place(Point p) const;

private:
    float x0_ = 0.0f, x1_ = 1.0f, y0_ = 0.0f, y1_ = 1.0f;
};

}  // namespace df::game
