#pragma once

namespace df {

// The rendered screen as the game reaches it: its size, a capture into a file, reading the frame
// into a picture.
class Screen {
public:
    virtual ~Screen() = default;
};

}  // namespace df
