#pragma once
#include <glm/vec2.hpp>
#include <string>

#include "platform/services/Files.h"
#include "platform/services/Texture.h"

namespace df {

// The rendered screen as the game reaches it: its size, a capture into a file, reading the frame
// into a picture.
//
// A capture is asked for during a frame but can only be taken once that frame has been drawn, so
// the frame driver calls FrameRendered after rendering (World::renderHook) and the screen writes
// the pending captures then, into the data folder of the files it is given. The screen knows
// nothing of the world; whoever drives the frames wires the hook.
class Screen {
public:
    virtual ~Screen() = default;
    // Width and height in pixels.
    virtual glm::vec2 Size() const = 0;
    // Writes the next rendered frame as a PNG file of this name in the persistent data folder.
    virtual void CaptureToFile(const std::string& fileName) = 0;
    // The rectangle of the last rendered frame with its corner at (x, y) from the top left; pixels
    // outside the screen come back transparent black.
    virtual Texture ReadPixels(int x, int y, int width, int height) const = 0;
    // The frame has been rendered: pending captures are written now.
    virtual void FrameRendered(Files& files) = 0;
};

}  // namespace df
