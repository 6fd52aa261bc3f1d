#include "platform/glfw/Window.h"

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

#include <cstdlib>
#include <vector>

#include "platform/ui/Gamepad.h"

namespace df::glfw {

namespace {
std::string lastError;
void OnError(int, const char* description) {
    lastError = description ? description : "unknown error";
}
}  // namespace

namespace {

// The first joystick that GLFW's mappings know as a gamepad; none connected reads as nothing.
GamepadReading ReadGamepad() {
    GamepadReading r;
    for (int jid = GLFW_JOYSTICK_1; jid <= GLFW_JOYSTICK_LAST; ++jid) {
        GLFWgamepadstate state;
        if (!glfwJoystickIsGamepad(jid) || !glfwGetGamepadState(jid, &state)) continue;
        r.connected = true;
        // GLFW counts the stick's y downwards.
        r.stick = {state.axes[GLFW_GAMEPAD_AXIS_LEFT_X], -state.axes[GLFW_GAMEPAD_AXIS_LEFT_Y]};
        r.a = state.buttons[GLFW_GAMEPAD_BUTTON_A] == GLFW_PRESS;
        r.b = state.buttons[GLFW_GAMEPAD_BUTTON_B] == GLFW_PRESS;
        r.leftShoulder = state.buttons[GLFW_GAMEPAD_BUTTON_LEFT_BUMPER] == GLFW_PRESS;
        r.rightShoulder = state.buttons[GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER] == GLFW_PRESS;
        break;
    }
    return r;
}

}  // namespace

// What the callbacks gathered since the last poll of the input.
struct Window::State final : InputSource {
    GLFWwindow* handle = nullptr;
    bool pressed = false;  // went down since the last poll
    bool held = false;
    std::vector<Key> keys;
    bool focusLost = false;  // since the last poll
    bool focusGained = false;
    float wheel = 0.0f;    // notches since the last poll
    bool damaged = false;  // the window system lost what the window showed
    GamepadEdges gamepad;

    InputFrame Poll() override {
        InputFrame f;
        f.pointerDown = pressed;
        // A click shorter than a frame still counts as held in the frame it went down in.
        f.pointerHeld = held || pressed;
        pressed = false;
        double x = 0, y = 0;
        glfwGetCursorPos(handle, &x, &y);
        int w = 0, h = 0;
        glfwGetWindowSize(handle, &w, &h);
        f.pointer = {static_cast<float>(x), static_cast<float>(h) - static_cast<float>(y)};
        f.keysPressed.swap(keys);
        // The arrows move the camera for as long as they are down; a tap shorter than a frame
        // still moves it once.
        static const struct {
            int glfw;
            Key key;
        } kHeld[] = {{GLFW_KEY_LEFT, Key::Left},
                     {GLFW_KEY_RIGHT, Key::Right},
                     {GLFW_KEY_UP, Key::Up},
                     {GLFW_KEY_DOWN, Key::Down}};
        for (const auto& k : kHeld)
            if (glfwGetKey(handle, k.glfw) == GLFW_PRESS) f.keysHeld.push_back(k.key);
        HoldPressedKeys(f);
        gamepad.Feed(ReadGamepad(), f);
        f.focusLost = focusLost;
        f.focusGained = focusGained;
        focusLost = focusGained = false;
        f.wheel = wheel;
        wheel = 0.0f;
        return f;
    }
};

namespace {

Window::State& StateOf(GLFWwindow* w) {
    return *static_cast<Window::State*>(glfwGetWindowUserPointer(w));
}

void OnMouseButton(GLFWwindow* w, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    Window::State& s = StateOf(w);
    if (action == GLFW_PRESS) {
        s.pressed = true;
        s.held = true;
    } else if (action == GLFW_RELEASE) {
        s.held = false;
    }
}

void OnScroll(GLFWwindow* w, double, double yoffset) {
    StateOf(w).wheel += static_cast<float>(yoffset);
}

void OnKey(GLFWwindow* w, int key, int, int action, int mods) {
    if (action != GLFW_PRESS) return;
    static const struct {
        int glfw;
        Key key;
    } kKeys[] = {
        {GLFW_KEY_1, Key::Alpha1},     {GLFW_KEY_2, Key::Alpha2},       {GLFW_KEY_KP_1, Key::Keypad1},
        {GLFW_KEY_KP_2, Key::Keypad2}, {GLFW_KEY_ESCAPE, Key::Escape},  {GLFW_KEY_SPACE, Key::Space},
        {GLFW_KEY_ENTER, Key::Enter},  {GLFW_KEY_KP_ENTER, Key::Enter}, {GLFW_KEY_LEFT, Key::Left},
        {GLFW_KEY_RIGHT, Key::Right},  {GLFW_KEY_UP, Key::Up},          {GLFW_KEY_DOWN, Key::Down}};
    if (key == GLFW_KEY_TAB) StateOf(w).keys.push_back(mods & GLFW_MOD_SHIFT ? Key::BackTab : Key::Tab);
    for (const auto& k : kKeys)
        if (k.glfw == key) StateOf(w).keys.push_back(k.key);
}

// + and - by the character they type, wherever the keyboard's layout puts them; = is + unshifted
// on many keyboards, as browsers take it for their own zoom.
void OnChar(GLFWwindow* w, unsigned int codepoint) {
    if (codepoint == '+' || codepoint == '=') StateOf(w).keys.push_back(Key::Plus);
    if (codepoint == '-') StateOf(w).keys.push_back(Key::Minus);
}

// Out of the player's sight either way: another window has the focus, or this one is minimised.
void OnAttention(GLFWwindow* w, bool back) {
    Window::State& s = StateOf(w);
    (back ? s.focusGained : s.focusLost) = true;
}

void OnFocus(GLFWwindow* w, int focused) {
    OnAttention(w, focused == GLFW_TRUE);
}

void OnRefresh(GLFWwindow* w) {
    StateOf(w).damaged = true;
}

void OnIconify(GLFWwindow* w, int iconified) {
    OnAttention(w, iconified != GLFW_TRUE);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const Options& options, std::string& why) {
    glfwSetErrorCallback(OnError);
    if (!glfwInit()) {
        why = "no display to open a window on (" + lastError + ")";
        return nullptr;
    }
    // Pads GLFW's own mappings do not know yet, as SDL's tools write them.
    if (const char* mappings = std::getenv("SDL_GAMECONTROLLERCONFIG")) glfwUpdateGamepadMappings(mappings);
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    // The renderer multisamples its own target; the window's buffer only shows the result.
    glfwWindowHint(GLFW_SAMPLES, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    GLFWmonitor* monitor = options.fullscreen ? glfwGetPrimaryMonitor() : nullptr;
    int width = options.width, height = options.height;
    if (monitor) {
        if (const GLFWvidmode* mode = glfwGetVideoMode(monitor)) {
            width = mode->width;
            height = mode->height;
        }
    }
    // The platform's own context first: on X11 that is GLX, whose software rasteriser hands each
    // frame to the server through shared memory, where EGL's writes the whole frame down the X
    // socket (several milliseconds a frame at 1280x720). A GLX without GL ES contexts falls back
    // to EGL.
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_NATIVE_CONTEXT_API);
    GLFWwindow* handle = glfwCreateWindow(width, height, options.title.c_str(), monitor, nullptr);
    if (!handle) {
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
        handle = glfwCreateWindow(width, height, options.title.c_str(), monitor, nullptr);
    }
    if (!handle) {
        why = "no OpenGL ES 3.0 context for the window (" + lastError + ")";
        glfwTerminate();
        return nullptr;
    }
    glfwMakeContextCurrent(handle);
    glfwSwapInterval(options.vsync ? 1 : 0);
    std::unique_ptr<Window> window(new Window(handle));
    return window;
}

Window::Window(GLFWwindow* handle) : handle_(handle), state_(std::make_unique<State>()) {
    state_->handle = handle;
    glfwSetWindowUserPointer(handle, state_.get());
    glfwSetMouseButtonCallback(handle, OnMouseButton);
    glfwSetKeyCallback(handle, OnKey);
    glfwSetCharCallback(handle, OnChar);
    glfwSetScrollCallback(handle, OnScroll);
    glfwSetWindowFocusCallback(handle, OnFocus);
    glfwSetWindowIconifyCallback(handle, OnIconify);
    glfwSetWindowRefreshCallback(handle, OnRefresh);
}

Window::~Window() {
    glfwDestroyWindow(handle_);
    glfwTerminate();
}

bool Window::CloseRequested() const {
    return glfwWindowShouldClose(handle_) != 0;
}

void Window::PollEvents() {
    glfwPollEvents();
}

void Window::WaitEvents(double seconds) {
    glfwWaitEventsTimeout(seconds);
}

bool Window::Shown() const {
    return glfwGetWindowAttrib(handle_, GLFW_ICONIFIED) == 0 &&
           glfwGetWindowAttrib(handle_, GLFW_VISIBLE) != 0;
}

bool Window::TakeDamage() {
    const bool damaged = state_->damaged;
    state_->damaged = false;
    return damaged;
}

void Window::SwapBuffers() {
    glfwSwapBuffers(handle_);
}

glm::ivec2 Window::FramebufferSize() const {
    int w = 0, h = 0;
    glfwGetFramebufferSize(handle_, &w, &h);
    return {w, h};
}

glm::vec2 Window::WindowSize() const {
    int w = 0, h = 0;
    glfwGetWindowSize(handle_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

double Window::Seconds() const {
    return glfwGetTime();
}

void Window::Resize(int width, int height) {
    glfwSetWindowSize(handle_, width, height);
}

bool Window::Fullscreen() const {
    return glfwGetWindowMonitor(handle_) != nullptr;
}

void Window::SetFullscreen(bool fullscreen) {
    if (fullscreen == Fullscreen()) return;
    if (!fullscreen) {
        const glm::ivec4 w = windowed_.z > 0 ? windowed_ : glm::ivec4(64, 64, 1280, 720);
        glfwSetWindowMonitor(handle_, nullptr, w.x, w.y, w.z, w.w, GLFW_DONT_CARE);
        return;
    }
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (!mode) return;
    glfwGetWindowPos(handle_, &windowed_.x, &windowed_.y);
    glfwGetWindowSize(handle_, &windowed_.z, &windowed_.w);
    glfwSetWindowMonitor(handle_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
}

InputSource& Window::Input() {
    return *state_;
}

}  // namespace df::glfw
