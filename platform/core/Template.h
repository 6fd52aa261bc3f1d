#pragma once
#include <functional>
#include <memory>

namespace df {

class SceneNode;

// A template (prefab): builds a fresh node tree each time it is instantiated.
using Template = std::function<std::unique_ptr<SceneNode>()>;

}  // namespace df
