// Sizes and colours of the main menu's statistics button, weekly report and profile dialog in the
// 1080 x 1920 reference layout.
#pragma once

#include "engine/ui/Color.h"
#include "scenes/common/Theme.h"

namespace profile_layout {

inline constexpr engine::Color kInk = theme::kInk;
inline constexpr engine::Color kInkSoft = theme::kInkSoft;
inline constexpr engine::Color kPanel = theme::kPanel;
inline constexpr engine::Color kDimmer = theme::kDimmer;
inline constexpr engine::Color kAccent = theme::kAccent;
inline constexpr engine::Color kAccentText = theme::kAccentText;
inline constexpr engine::Color kTrack = theme::kBarTrack;
inline constexpr engine::Color kMark = theme::kError;              // The new-report mark.
inline constexpr engine::Color kCounterTile{0.93f, 0.94f, 0.97f};  // Behind each counter.
inline constexpr engine::Color kPopup{0.98f, 0.97f, 0.94f};
inline constexpr engine::Color kChartGrid{0.75f, 0.78f, 0.85f};

inline constexpr int kFontTitle = theme::kFontHeading;
inline constexpr int kFontBody = theme::kFontBody;
inline constexpr int kFontSmall = theme::kFontSmall;
inline constexpr int kFontButton = theme::kFontButton;

inline constexpr float kMargin = 40.0f;
inline constexpr float kCloseSize = 120.0f;

// The profile card, as tall as its content: the badge row ends 1450 from the top.
inline constexpr float kProfileWidth = 960.0f;
inline constexpr float kProfileHeight = 1500.0f;
inline constexpr float kAvatarSide = 220.0f;
inline constexpr float kLineHeight = 70.0f;
inline constexpr float kBarWidth = 700.0f;
inline constexpr float kBarHeight = theme::kBarHeight;
inline constexpr float kCounterWidth = 170.0f;
inline constexpr float kCounterHeight = 200.0f;
inline constexpr float kCounterSpacing = 12.0f;
inline constexpr float kBadgeSide = 130.0f;
inline constexpr float kBadgeSpacing = 14.0f;
// The counter pop-ups lie over the card's lower half, just below the counters (which end 780 from the card's
// top), leaving them and the close button free.
inline constexpr float kPopupWidth = 900.0f;
inline constexpr float kPopupHeight = 700.0f;
inline constexpr float kPopupCentreY = kProfileHeight / 2 - 790.0f - kPopupHeight / 2;
inline constexpr float kPopupRowHeight = 110.0f;
inline constexpr float kPopupIcon = 90.0f;
inline constexpr float kBadgeDetailWidth = 800.0f;
inline constexpr float kBadgeDetailHeight = 900.0f;
inline constexpr float kBadgeDetailPicture = 260.0f;

// The weekly report.
inline constexpr float kReportWidth = 960.0f;
inline constexpr float kReportHeight = 1600.0f;
inline constexpr float kChartSide = 480.0f;  // Leaves room for the axis labels inside the dialog.
inline constexpr float kWeekButtonWidth = 200.0f;
inline constexpr float kWeekButtonHeight = 120.0f;
inline constexpr float kWeekButtonSpacing = 20.0f;

}  // namespace profile_layout
