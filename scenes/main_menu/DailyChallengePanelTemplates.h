// The main menu's daily-challenge history: the panel with its totals and scrolling list, the row of three
// month cells and the year header it fills the list with, and the dialog that unlocks a past month, with
// the sizes and colours of their reference layout.
#pragma once

#include "engine/Template.h"
#include "engine/ui/Color.h"
#include "engine/ui/UiBuilder.h"
#include "scenes/common/Theme.h"

class DailyChallengePanel;
class MainScene;

namespace scenes {

namespace dc_history_layout {
inline constexpr engine::Color kDimmer = theme::kDimmer;
inline constexpr engine::Color kPanel = theme::kPanel;
inline constexpr engine::Color kInk = theme::kInk;
inline constexpr engine::Color kInkSoft = theme::kInkSoft;
inline constexpr engine::Color kCell{0.95f, 0.96f, 0.98f};
inline constexpr engine::Color kButton = theme::kAccent;
inline constexpr engine::Color kButtonText = theme::kAccentText;
inline constexpr engine::Color kSecondaryButton{0.88f, 0.90f, 0.94f};
inline constexpr float kPanelWidth = 1000.0f;
inline constexpr float kPanelHeight = 1700.0f;
inline constexpr float kListTop = 300.0f;  // Below the title and the totals.
inline constexpr float kRowWidth = 900.0f;
inline constexpr float kRowHeight = 330.0f;
inline constexpr float kCellWidth = 280.0f;
inline constexpr float kCellGap = 30.0f;
inline constexpr float kTrophySize = 180.0f;
inline constexpr float kStarSize = 48.0f;
inline constexpr float kHeaderHeight = 90.0f;
inline constexpr float kTotalsTop = 170.0f;
inline constexpr float kTotalsHeight = 90.0f;
inline constexpr float kCloseSize = 110.0f;
inline constexpr float kDialogWidth = 860.0f;
inline constexpr float kDialogHeight = 760.0f;
inline constexpr float kButtonWidth = 620.0f;
inline constexpr float kButtonHeight = 140.0f;
inline constexpr float kGemSize = 70.0f;
inline constexpr int kFontTitle = theme::kFontHeading;
inline constexpr int kFontBody = theme::kFontBody;
inline constexpr int kFontButton = theme::kFontButton;
inline constexpr int kFontSmall = theme::kFontSmall;
}  // namespace dc_history_layout

// A row of the list ("TrophyRow"): three month cells, hidden until filled.
engine::Template TrophyRowTemplate();
// A year header of the list ("TrophyYear"): one text.
engine::Template TrophyYearTemplate();
// The history panel under parent ("DCHistoryPanel"), with its unlock dialog; starts hidden.
DailyChallengePanel* BuildDailyChallengePanel(engine::UiNode& parent, MainScene& menu);

}  // namespace scenes
