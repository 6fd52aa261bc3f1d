#pragma once

#include "platform/core/Behaviour.h"

namespace df {
class Image;
class Text;
}  // namespace df

namespace df::game {

// Beside a bar: its level as a whole percentage, kept in step with the bar's fill.
class FillPercent : public df::Behaviour {
public:
    const df::Image* bar = nullptr;
    df::Text* text = nullptr;
    void LateUpdate() override;
};

}  // namespace df::game
