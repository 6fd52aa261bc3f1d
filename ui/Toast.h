#pragma once
#include <string>

#include "platform/core/Behaviour.h"

namespace df {
class Text;
class CanvasGroup;
}  // namespace df

// The one transient notice of the game: a line of text over the UI that hides itself a moment after
// the last Show. Its node survives scene loads, so one notice serves every scene.
class Toast : public df::Behaviour {
public:
    // The notice in use: the most recently created one.
    static Toast* current;

    df::Text* toast_Text = nullptr;
    df::CanvasGroup* _canvasGroup = nullptr;

    Toast();
    void Awake() override;
    void OnDestroy() override;

    void Show(const std::string& message, float hideDelay);
    void Hide();

    // Shows a notice on the current Toast, if there is one (there always is once the home scene ran).
    static void ShowNotice(const std::string& message, float hideDelay = 1.5f);
};
