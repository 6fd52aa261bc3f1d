#pragma once
#include <string>

namespace df {
class SceneNode;
}  // namespace df

namespace df::game {

// A press on one of the office's numbers (money, rank, value, projects, date) tells in one line what
// it means.
void ExplainOnPress(df::SceneNode& number, std::string explanation);

}  // namespace df::game
