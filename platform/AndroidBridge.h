#pragma once

namespace df {

// The engine's bridge to the phone's runtime; desktop and web builds have none.
class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;
};

}  // namespace df
