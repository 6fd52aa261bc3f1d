/*
 * Draws a line by laying ready-made nodes between neighbouring points. Plot first fixes the x and
 * y ranges, and Place then maps points through them, so Place answers for the latest plot that had
 * points.
 */
#include "comforts/LineChart.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneNode.h"
#include "platform/ui/Ui.h"

namespace df::game {

namespace {
constexpr float kDash = 8.0f;
constexpr float kDegreesPerRadian = 57.29578f;

std::string Whole(float v) {
    return std::to_string(static_cast<long long>(std::llround(v)));
}

void Lay(df::SceneNode& segment, glm::vec2 from, glm::vec2 to) {
    const glm::vec2 d = to - from;
    segment.SetLocalPosition({(from + to) * 0.5f, 0.0f});
    if (auto* rect = segment.GetComponent<df::RectTransform>()) {
        // A little longer than the gap, so neighbouring segments meet at the bends.
        rect->sizeDelta = {glm::length(d) + LineChart::kThickness * 0.5f, LineChart::kThickness};
        rect->rotation = std::atan2(d.y, d.x) * kDegreesPerRadian;
    }
    segment.SetActive(true);
}
}  // namespace

// Maps the ranges onto the plot area around its centre: at width 200 with x from 0 to 10, x = 10
// lands at 100. When all points share one x, they go to the right edge.
glm::vec2 LineChart::Place(Point p) const {
    const auto* rect = NodePtr() ? Node().GetComponent<df::RectTransform>() : nullptr;
    const glm::vec2 size = rect ? rect->sizeDelta : glm::vec2(0.0f);
    const float fx = x1_ > x0_ ? (p.x - x0_) / (x1_ - x0_) : 1.0f;
    const float fy = (p.y - y0_) / (y1_ - y0_);
    return {(fx - 0.5f) * size.x, (fy - 0.5f) * size.y};
}

void LineChart::Plot(const std::vector<Point>& points, const std::string& firstLabel,
                     const std::string& lastLabel) {
    for (df::SceneNode* s : segments) s->SetActive(false);
    if (points.empty()) return;
    x0_ = points.front().x;
    x1_ = points.back().x;
    y0_ = y1_ = points.front().y;
    for (const Point& p : points) {
        y0_ = std::min(y0_, p.y);
        y1_ = std::max(y1_, p.y);
    }
    // Keeps Place from dividing by zero: a flat line at 50 gets the range 49 to 51 and runs
    // through the middle.
    if (y1_ - y0_ < 1.0f) {
        y0_ -= 1.0f;
        y1_ += 1.0f;
    }
    if (yMin) yMin->text = Whole(y0_);
    if (yMax) yMax->text = Whole(y1_);
    if (xFirst) xFirst->text = firstLabel;
    if (xLast) xLast->text = lastLabel;
    if (segments.empty()) return;
    if (points.size() == 1) {
        const glm::vec2 at = Place(points.front());
        Lay(*segments.front(), at - glm::vec2(kDash, 0.0f), at);
        return;
    }
    // More points than segments: the oldest go unshown.
    const size_t first = points.size() - 1 > segments.size() ? points.size() - 1 - segments.size() : 0;
    // With 5 points and 3 segments, first is 1 and points 1 to 4 are joined; the x range still
    // begins at point 0.
    for (size_t i = first; i + 1 < points.size(); ++i)
        Lay(*segments[i - first], Place(points[i]), Place(points[i + 1]));
}

}  // namespace df::game
