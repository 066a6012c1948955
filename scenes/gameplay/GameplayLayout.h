// Sizes and colours of the board screen in the 1080 x 1920 reference layout, and the grid colours of the
// default theme.
#pragma once

#include "engine/ui/Color.h"
#include "scenes/common/Theme.h"

namespace gameplay_layout {

// Placement, in reference units.
inline constexpr float kScreenMargin = 20.0f;
inline constexpr float kTopBarHeight = 160.0f;
inline constexpr float kBannerSpaceHeight = 150.0f;  // The network's standard banner at the bottom.
inline constexpr float kLevelLabelFontSize = 56.0f;
inline constexpr float kBoardTop = 260.0f;      // The board area's top edge below the safe area's top.
inline constexpr float kBoardHeight = 1040.0f;  // Fits a 1040 square between the screen margins.
inline constexpr float kCellSide = 100.0f;      // The cell template's side; the board scales it.
inline constexpr float kCellGap = 2.0f;
inline constexpr float kRegionGap = 6.0f;
inline constexpr int kDigitFontSize = 64;
inline constexpr int kNoteFontSize = 26;
inline constexpr float kNoteSide = kCellSide / 3.0f;
inline constexpr float kHintEffectSide = 120.0f;  // A little over a cell on the board.
inline constexpr float kHintStarSide = 44.0f;
inline constexpr const char* kHintStarSprite = "Sprites/General/star";
inline constexpr float kHintLightSeconds = 0.5f;
inline constexpr float kHintStarsSeconds = 0.8f;

// Colours of the screen.
inline constexpr engine::Color kScreenBackground = theme::kBackground;
inline constexpr engine::Color kTopBarText = theme::kInk;
inline constexpr engine::Color kBoardBackground{0.16f, 0.22f, 0.36f, 1.0f};
inline constexpr engine::Color kScreenLocker{0.0f, 0.0f, 0.0f, 0.0f};  // Invisible: it only catches presses.
inline constexpr engine::Color kHintLight{1.0f, 0.95f, 0.6f, 0.8f};
inline constexpr engine::Color kHintStars{1.0f, 0.85f, 0.2f, 1.0f};

// The top bar's buttons, the pause panel and the win dialog.
inline constexpr float kTopButtonSide = 120.0f;
inline constexpr float kTopIconSide = 80.0f;
inline constexpr const char* kExitIcon = "Sprites/General/back";
inline constexpr const char* kPauseIcon = "Sprites/General/pause";
inline constexpr float kDialogButtonWidth = 380.0f;
inline constexpr float kDialogButtonGap = 40.0f;
inline constexpr float kPausePanelHeight = 1200.0f;
inline constexpr float kWinPanelHeight = 1420.0f;
inline constexpr float kStarSide = 170.0f;
inline constexpr float kStarSpacing = 230.0f;
inline constexpr float kStarOuterDrop = 40.0f;  // The outer stars sit a little lower than the middle one.
inline constexpr float kFireworkSide = 240.0f;
inline constexpr float kInfoRowHeight = 70.0f;
inline constexpr float kScoreFontSize = 120.0f;
inline constexpr float kProgressBarWidth = 700.0f;
inline constexpr float kProgressBarHeight = 44.0f;
inline constexpr engine::Color kFirework{1.0f, 0.85f, 0.35f, 0.35f};  // A faint glow behind a star.
inline constexpr engine::Color kSecondaryButton{0.88f, 0.90f, 0.95f, 1.0f};
inline constexpr engine::Color kSecondaryButtonText = theme::kInk;
inline constexpr engine::Color kTopButton = theme::kAccent;

// Grid colours of the default theme.
struct GridColours {
    engine::Color cellLine{0.75f, 0.79f, 0.87f, 1.0f};
    engine::Color sectorLine{0.16f, 0.22f, 0.36f, 1.0f};
    engine::Color text{0.16f, 0.22f, 0.36f, 1.0f};
    engine::Color textReadOnly{0.10f, 0.10f, 0.12f, 1.0f};
    engine::Color textSelected{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color textHighlighted{0.16f, 0.22f, 0.36f, 1.0f};
    engine::Color textHighlightedReadOnly{0.05f, 0.25f, 0.65f, 1.0f};
    engine::Color textHighlightedUser{0.20f, 0.40f, 0.85f, 1.0f};
    engine::Color textNote{0.45f, 0.49f, 0.58f, 1.0f};
    engine::Color background{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color backgroundSecondary{0.97f, 0.98f, 1.0f, 1.0f};
    engine::Color backgroundReadOnly{0.93f, 0.94f, 0.97f, 1.0f};
    engine::Color backgroundSelected{0.33f, 0.55f, 0.95f, 1.0f};
    engine::Color backgroundHighlighted{0.85f, 0.90f, 1.0f, 1.0f};
};
inline constexpr GridColours kDefaultGrid{};

// The keypad under the board, one per layout, in a band kKeypadHeight tall across the screen. Its keys are
// placed in fractions of that band, so a keypad given another rectangle (a preview) keeps its arrangement.
inline constexpr float kKeypadTop = 1320.0f;
inline constexpr float kKeypadWidth = 1080.0f;
inline constexpr float kKeypadHeight = 420.0f;
inline constexpr float kKeypadSideMargin = 12.0f;
inline constexpr float kKeypadEdgeMargin = 10.0f;  // Above the first row and below the last.
inline constexpr float kMinKeySide = 110.0f;       // Big enough for a thumb.
inline constexpr int kKeyUsageFontSize = 28;
inline constexpr int kToolFontSize = 34;
inline constexpr const char* kKeySprite = "Sprites/keypad/key";
inline constexpr const char* kNotesOffIcon = "Sprites/keypad/note_off";
inline constexpr const char* kNotesOnIcon = "Sprites/keypad/note_on";
inline constexpr const char* kEraserIcon = "Sprites/keypad/eraser";
inline constexpr const char* kCellFirstIcon = "Sprites/keypad/mode_cell";
inline constexpr const char* kNumberFirstIcon = "Sprites/keypad/mode_number";
inline constexpr const char* kHintIcon = "Sprites/keypad/hint_bulb";  // White, so the theme tints it.

// The status bar above the board: three stars, the clock and the recovery buttons.
inline constexpr float kStatusBarTop = 170.0f;
inline constexpr float kStatusBarHeight = 80.0f;
inline constexpr float kLifeStarSide = 64.0f;
inline constexpr float kLifeStarStep = 74.0f;
inline constexpr int kClockFontSize = 40;
inline constexpr float kStatusBandCap = 40.0f;  // The status band's rounded ends.
// The recovery buttons (buy, free, ad; icon beside the label) keep one size and label whether the clock is
// shown or not: with it, the clock stands right of them, before the gems; without it, they stand alone.
inline constexpr float kClockWidth = 122.0f;
inline constexpr float kRecoveryLeft = 250.0f;  // Right of the third star.
inline constexpr float kRecoveryWidth = 140.0f;
inline constexpr float kRecoveryHeight = 72.0f;
inline constexpr float kRecoveryGap = 6.0f;
inline constexpr int kRecoveryFontSize = 26;
inline constexpr int kRecoveryMinFontSize = 16;
inline constexpr float kClockCentre =
    kRecoveryLeft + 3.0f * kRecoveryWidth + 2.0f * kRecoveryGap + 6.0f + kClockWidth / 2.0f;
inline constexpr float kGemsIconSide = 48.0f;
inline constexpr float kGemsLeft = 820.0f;  // The gem icon's left edge; the balance follows it.
inline constexpr int kGemsFontSize = 40;
inline constexpr const char* kStarIcon = "Sprites/General/star";
inline constexpr const char* kGemsIcon = "Sprites/General/gem";
inline constexpr const char* kWatchAdIcon = "Sprites/General/watch_ad";
inline constexpr const char* kLoadingIcon = "Sprites/General/loading";
inline constexpr float kPanelWidth = 860.0f;
inline constexpr float kPanelButtonWidth = 620.0f;
inline constexpr float kPanelButtonHeight = 140.0f;

// Keypad colours of the default theme.
inline constexpr engine::Color kKeyBackground{0.93f, 0.95f, 1.0f, 1.0f};
inline constexpr engine::Color kKeyText{0.16f, 0.22f, 0.36f, 1.0f};
inline constexpr engine::Color kKeyBackgroundSelected{0.33f, 0.55f, 0.95f, 1.0f};
inline constexpr engine::Color kKeyTextSelected{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color kKeyBackgroundNotes{0.99f, 0.93f, 0.80f, 1.0f};
inline constexpr engine::Color kKeyTextNotes{0.55f, 0.35f, 0.05f, 1.0f};
inline constexpr engine::Color kKeyIcon{0.16f, 0.22f, 0.36f, 1.0f};
inline constexpr engine::Color kKeyFreeAccent{0.2f, 0.70f, 0.60f, 1.0f};
inline constexpr engine::Color kStarOn{1.0f, 0.78f, 0.15f, 1.0f};
inline constexpr engine::Color kStarOff{0.75f, 0.77f, 0.82f, 1.0f};

// The board options panel: switches, then the theme and keypad pickers in scroll views.
inline constexpr float kReferenceWidth = 1080.0f;
inline constexpr float kOptionsPanelHeight = 1720.0f;
inline constexpr float kOptionsRowWidth = theme::kDialogWidth - 2 * theme::kMargin;
inline constexpr float kSwitchWidth = 150.0f;
inline constexpr float kSwitchHeight = 80.0f;
inline constexpr float kPickerHeadingHeight = 70.0f;
inline constexpr float kPickerGap = 20.0f;
inline constexpr float kPickerLabelHeight = 40.0f;
inline constexpr float kSwatchInset = 10.0f;
inline constexpr float kThemeItemWidth = 170.0f;
inline constexpr float kThemePickerHeight = 250.0f;
inline constexpr float kKeypadItemWidth = 400.0f;
inline constexpr float kKeypadPickerHeight = 250.0f;
inline constexpr float kDemoKeypadScale = 0.34f;
inline constexpr const char* kSettingsIcon = "Sprites/General/settings";

}  // namespace gameplay_layout
