/*
 * Turns the local time into a fractional hour and repaints the sky bands, buildings and windows in
 * the colours computed for it. Start paints once and then leaves the rest to a repeating call.
 */
#include "scenes/CityView.h"

#include <cmath>

#include "platform/core/Clock.h"
#include "platform/core/Process.h"
#include "platform/core/SceneNode.h"
#include "scenes/art/OutsideMeshes.h"

namespace df::game {

void CityView::Start() {
    // The repeating call below finds the operation by this name, so the two must match.
    DefineOperation("Follow", [this] { Follow(); });
    // The first repeat comes only after 30 seconds, so the right light is set now.
    Follow();
    InvokeRepeating("Follow", 30.0, 30.0);
}

void CityView::Follow() {
    const df::LocalDateTime now = df::Process::Current().Time().Now();
    // 18:45 gives 18.75; seconds are dropped.
    ShowHour(static_cast<float>(now.hour) + static_cast<float>(now.minute) / 60.0f);
}

void CityView::ShowHour(float hour) {
    const art::OutsideColours c = art::OutsideAt(hour);
    const size_t bands = skyBands.size();
    for (size_t i = 0; i < bands; ++i) {
        // The glow of the horizon fades quickly with height, as it does in the sky.
        const float up = bands > 1 ? static_cast<float>(i) / static_cast<float>(bands - 1) : 1.0f;
        // With five bands the second has up = 0.25, whose root 0.5 puts it halfway to the high
        // colour already. A lone band takes the high colour whole.
        if (skyBands[i]) skyBands[i]->render.color = glm::mix(c.skyLow, c.skyHigh, std::sqrt(up));
    }
    if (buildings) buildings->render.color = c.buildings;
    if (windows) windows->render.color = c.windows;
}

}  // namespace df::game
