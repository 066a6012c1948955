// Sizes and colours of the player's identity views (avatar cells, account header, avatar picker, rank-up
// dialog) in the 1080 x 1920 reference layout.
#pragma once

#include "engine/ui/Color.h"
#include "scenes/common/Theme.h"

namespace identity_layout {

// Compile-time constants only, shared by the identity views so that their sizes and colours agree.
// Some are aliases of theme values and follow a change of the theme; the ones written as plain
// numbers do not. Being inline, they can be included from many sources and still be one definition
// each.
inline constexpr engine::Color kInk = theme::kInk;
inline constexpr engine::Color kPanel = theme::kPanel;
inline constexpr engine::Color kDimmer = theme::kDimmer;
inline constexpr engine::Color kAccent = theme::kAccent;
inline constexpr engine::Color kFrame{0.95f, 0.75f, 0.20f};
inline constexpr engine::Color kHalo{1.0f, 0.90f, 0.45f, 0.6f};
inline constexpr engine::Color kLock{0.0f, 0.0f, 0.0f, 0.5f};

inline constexpr int kFontTitle = 72;
inline constexpr int kFontName = 52;
inline constexpr int kFontBody = theme::kFontBody;
inline constexpr int kFontSmall = theme::kFontSmall;

inline constexpr float kMargin = 40.0f;
inline constexpr float kHeaderAvatar = 120.0f;
inline constexpr float kPickerWidth = 960.0f;
inline constexpr float kPickerHeight = 1300.0f;
inline constexpr float kPickerCell = 190.0f;
// With four columns, the cells take 4 x 190 and the three gaps 3 x 30, together 850 of the
// picker's 960. A change of cell, spacing or column count has to keep that sum within the width.
inline constexpr float kPickerSpacing = 30.0f;
inline constexpr int kPickerColumns = 4;
inline constexpr float kMarkSize = 60.0f;
inline constexpr float kCloseSize = 120.0f;
inline constexpr float kDialogWidth = 900.0f;
inline constexpr float kDialogHeight = 1200.0f;
inline constexpr float kRankBadge = 400.0f;
inline constexpr float kButtonWidth = 560.0f;
inline constexpr float kButtonHeight = theme::kButtonHeight;
inline constexpr float kPanelAnimationSeconds = 0.25f;

}  // namespace identity_layout
