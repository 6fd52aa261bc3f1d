#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/ui/Input.h"

struct GLFWwindow;

namespace df::glfw {

// The game's window with its OpenGL ES 3.0 context, current on the thread that opened it, and the
// mouse and keys as the game's input.
class Window {
public:
    struct Options {
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
        bool vsync = true;
        std::string title = "Deskforge";
    };

    // Null when there is no display or no GL ES 3.0 context; why says which, in one line.
    static std::unique_ptr<Window> Open(const Options& options, std::string& why);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The player closed the window.
    bool CloseRequested() const;
    void PollEvents();
    // Sleeps until an event arrives or seconds have passed, then handles the events.
    void WaitEvents(double seconds);
    // Neither minimised nor hidden: there is someone to draw for.
    bool Shown() const;
    // Whether the window system lost the window's contents since the last call (they must be
    // drawn again even if nothing changed).
    bool TakeDamage();
    void SwapBuffers();
    // Pixels drawn to, and the size the game lays out at (they differ on HiDPI screens).
    glm::ivec2 FramebufferSize() const;
    glm::vec2 WindowSize() const;
    // Seconds since the window opened.
    double Seconds() const;
    // Fills the primary monitor, or goes back to the window it was before.
    void SetFullscreen(bool fullscreen);
    // Asks for a window of this size in window units (the window system may refuse it).
    void Resize(int width, int height);
    bool Fullscreen() const;
    // The left mouse button and keys 1, 2 (top row and keypad), Escape, Space, Enter, Tab (Shift
    // too), the arrows, + and -, with the pointer in window units from the bottom left; the first
    // gamepad's left stick, A, B and shoulders; the window losing the focus or being minimised,
    // and coming back.
    InputSource& Input();

    struct State;

private:
    explicit Window(GLFWwindow* handle);
    GLFWwindow* handle_;
    std::unique_ptr<State> state_;
    glm::ivec4 windowed_{0};  // position and size to go back to from fullscreen
};

}  // namespace df::glfw
