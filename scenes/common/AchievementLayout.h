// Sizes and colours of the achievement screens and the unlock pop-ups in the 1080 x 1920 reference layout.
#pragma once

#include "engine/ui/Color.h"

namespace achievement_layout {

inline constexpr engine::Color kPanel = engine::Color::White();
inline constexpr engine::Color kDimmer{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr engine::Color kInk{0.13f, 0.16f, 0.24f};
inline constexpr engine::Color kInkSoft{0.36f, 0.40f, 0.48f};
inline constexpr engine::Color kRow{0.95f, 0.95f, 0.97f};
inline constexpr engine::Color kRowPressed{0.85f, 0.88f, 0.95f};
inline constexpr engine::Color kToday{1.0f, 0.93f, 0.70f};
inline constexpr engine::Color kBarTrack{0.85f, 0.86f, 0.90f};
inline constexpr engine::Color kBarFill{0.20f, 0.45f, 0.85f};
inline constexpr engine::Color kLocked{0.70f, 0.72f, 0.76f};
inline constexpr engine::Color kMarkNews{0.80f, 0.15f, 0.15f};
inline constexpr engine::Color kMarkNoProfile{0.90f, 0.45f, 0.10f};

inline constexpr int kFontTitle = 72;
inline constexpr int kFontHeading = 56;
inline constexpr int kFontBody = 40;
inline constexpr int kFontSmall = 32;

inline constexpr float kMargin = 40.0f;
inline constexpr float kDialogWidth = 960.0f;
inline constexpr float kDialogHeight = 1600.0f;
inline constexpr float kDetailHeight = 1100.0f;
inline constexpr float kPopupWidth = 800.0f;
inline constexpr float kPopupHeight = 700.0f;
// The unlock pop-up's picture lies between its title (below the close control) and the name at its foot.
inline constexpr float kPopupIconSize = 260.0f;
inline constexpr float kPopupIconY = -20.0f;  // From the card's centre.
inline constexpr float kPopupNameHeight = 100.0f;
inline constexpr float kRowWidth = 880.0f;
inline constexpr float kRowHeight = 200.0f;
inline constexpr float kHeaderHeight = 90.0f;
inline constexpr float kIconSize = 150.0f;
inline constexpr float kBigIconSize = 320.0f;
inline constexpr float kCloseSize = 110.0f;
inline constexpr float kPopupTitleTop = kCloseSize + 20.0f;  // Below the close control.
inline constexpr float kPopupTitleHeight = 100.0f;
// A pop-up without a name line centres its picture in the room between the title and the card's margin.
inline constexpr float kPopupIconYWithoutName =
    kPopupHeight / 2 -
    (kPopupTitleTop + kPopupTitleHeight + (kPopupHeight - kPopupTitleTop - kPopupTitleHeight - kMargin) / 2);
inline constexpr float kBarWidth = 560.0f;
inline constexpr float kBarHeight = 30.0f;

// Sorting orders of the canvases the templates make: above a scene's own dialogs (10), the pop-ups above
// toasts (20) and below the scene loader's overlay (30).
inline constexpr int kSortDialogs = 11;  // The detail dialog takes the next one.
inline constexpr int kSortPopups = 25;

}  // namespace achievement_layout
