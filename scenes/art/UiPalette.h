#pragma once
#include <glm/glm.hpp>

namespace df::game {

// Every colour the UI uses, in sRGB with straight alpha. Texts on panels, rows and buttons keep a
// contrast of at least 4.5:1 with what is behind them.
namespace palette {

inline constexpr glm::vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kCaption{0.74f, 0.79f, 0.86f, 1.0f};  // small labels over values

inline constexpr glm::vec4 kHomeBackground{0.09f, 0.12f, 0.19f, 0.25f};  // a veil over the studio
inline constexpr glm::vec4 kTitleCard{0.12f, 0.14f, 0.19f, 0.85f};
inline constexpr glm::vec4 kTopBar{0.08f, 0.10f, 0.14f, 0.88f};
inline constexpr glm::vec4 kPanel{0.12f, 0.14f, 0.19f, 0.97f};
inline constexpr glm::vec4 kRow{0.19f, 0.22f, 0.29f, 1.0f};
inline constexpr glm::vec4 kButton{0.11f, 0.36f, 0.66f, 1.0f};
inline constexpr glm::vec4 kClose{0.74f, 0.22f, 0.20f, 1.0f};
inline constexpr glm::vec4 kNotice{0.03f, 0.04f, 0.06f, 0.86f};
inline constexpr glm::vec4 kGuide{0.10f, 0.22f, 0.36f, 0.96f};     // the first session's guide card
inline constexpr glm::vec4 kBackdrop{0.02f, 0.03f, 0.05f, 0.62f};  // the office dimmed behind a dialog
inline constexpr glm::vec4 kStackMark{0.58f, 0.29f, 0.03f, 1.0f};  // "1 of 3": more dialogs wait

inline constexpr glm::vec4 kBar{0.32f, 0.78f, 0.40f, 1.0f};
inline constexpr glm::vec4 kBarTrack{0.07f, 0.08f, 0.11f, 0.85f};

inline constexpr glm::vec4 kIcon{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kCoin{0.98f, 0.78f, 0.25f, 1.0f};
inline constexpr glm::vec4 kPortraitBackdrop{0.78f, 0.84f, 0.92f, 1.0f};
inline constexpr glm::vec4 kEyeWhite{0.97f, 0.97f, 0.95f, 1.0f};
inline constexpr glm::vec4 kMouth{0.55f, 0.18f, 0.20f, 1.0f};

}  // namespace palette

}  // namespace df::game
