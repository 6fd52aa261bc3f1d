#pragma once

namespace df {
struct Scene;
}

namespace df::game {

// The home screen: start the business, the sound switch, rate, like and share.
void BuildHomeScene(df::Scene& scene);

}  // namespace df::game
