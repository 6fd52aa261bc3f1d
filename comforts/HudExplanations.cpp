#include "comforts/HudExplanations.h"

#include "platform/core/SceneNode.h"
#include "platform/ui/Ui.h"
#include "ui/Toast.h"

namespace df::game {

namespace {
// Long enough to read a sentence.
constexpr float kExplanationSeconds = 4.0f;
}  // namespace

void ExplainOnPress(df::SceneNode& number, std::string explanation) {
    number.AddComponent<df::Button>().onClick = [explanation = std::move(explanation)] {
        Toast::ShowNotice(explanation, kExplanationSeconds);
    };
}

}  // namespace df::game
