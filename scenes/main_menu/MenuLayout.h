// Where the main menu's parts sit in the 1080 x 1920 reference layout: a top bar (settings, account, daily
// prize), the title, the two calendar cards, the play button with its way-of-play button, and one row of
// secondary buttons, all within the same side margins.
#pragma once

#include <string>

#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/Vector2.h"
#include "scenes/common/Theme.h"

namespace menu_layout {

inline constexpr float kWidth = 1080.0f;
inline constexpr float kHeight = 1920.0f;
// A part is placed by its centre, given in reference pixels from the left and from the top, as an anchor
// point: on other screens the layout keeps its proportions.
constexpr engine::Vector2 Point(float x, float fromTop) {
    return {x / kWidth, 1.0f - fromTop / kHeight};
}

inline constexpr float kSide = 60.0f;  // The margin left and right of every row.
inline constexpr float kGap = 30.0f;   // Between the parts of a row.

// The top bar: settings at the left, the account header, the daily prize at the right.
inline constexpr float kTopBarY = 110.0f;
inline constexpr float kTopButton = 140.0f;
inline constexpr engine::Vector2 kSetup = Point(kSide + kTopButton / 2, kTopBarY);
inline constexpr engine::Vector2 kDailyPrize = Point(kWidth - kSide - kTopButton / 2, kTopBarY);
inline constexpr float kDailyPrizeIcon = kTopButton * 0.65f;
inline constexpr float kDailyPrizeCountdownWidth = 420.0f;
inline constexpr float kAccountTop = kTopBarY - kTopButton / 2;
inline constexpr float kAccountInset = kSide + kTopButton + kGap;  // Clear of the two buttons.

// The title and, under it, the notice that online services are off.
inline constexpr float kTitleTop = 230.0f;
inline constexpr float kTitleHeight = 180.0f;
inline constexpr float kNoticeTop = kTitleTop + kTitleHeight + 10.0f;
inline constexpr float kNoticeHeight = 60.0f;

// The daily-challenge and event cards, side by side; the event's history button under its card.
inline constexpr float kCardY = 780.0f;
inline constexpr float kCardWidth = (kWidth - 2 * kSide - 2 * kGap) / 2;
inline constexpr float kCardHeight = 520.0f;
inline constexpr engine::Vector2 kDCCard = Point(kSide + kCardWidth / 2, kCardY);
inline constexpr engine::Vector2 kEventCard = Point(kWidth - kSide - kCardWidth / 2, kCardY);
inline constexpr float kHistoryHeight = 96.0f;
inline constexpr engine::Vector2 kDCHistory =
    Point(kSide + kCardWidth / 2, kCardY + kCardHeight / 2 + 15.0f + kHistoryHeight / 2);
inline constexpr engine::Vector2 kEventHistory =
    Point(kWidth - kSide - kCardWidth / 2, kCardY + kCardHeight / 2 + 15.0f + kHistoryHeight / 2);
// The marks on a card's or button's corner, centred on it: half lies outside, clear of the labels, and two
// marks facing each other across a gap still leave it open.
inline constexpr float kBadge = 56.0f;

// The play button and, at its right, the way-of-play button of its height.
inline constexpr float kPlayY = 1320.0f;
inline constexpr float kPlayHeight = theme::kButtonHeight * 1.2f;
inline constexpr float kGameModeSide = kPlayHeight;
inline constexpr float kPlayWidth = kWidth - 2 * kSide - kGap - kGameModeSide;
inline constexpr engine::Vector2 kPlay = Point(kSide + kPlayWidth / 2, kPlayY);
inline constexpr engine::Vector2 kGameMode = Point(kWidth - kSide - kGameModeSide / 2, kPlayY);

// The row of secondary buttons under play: statistics, achievements, sync, of one size.
inline constexpr float kRowY = 1580.0f;
inline constexpr float kRowButtonWidth = (kWidth - 2 * kSide - 2 * kGap) / 3;
inline constexpr float kRowButtonHeight = 150.0f;
constexpr engine::Vector2 RowSlot(int i) {
    return Point(kSide + kRowButtonWidth / 2 + static_cast<float>(i) * (kRowButtonWidth + kGap), kRowY);
}
inline constexpr int kFontRow = theme::kFontBody;

// A button of that row in its slot (0 to 2), with its label; the caller adds what it does.
inline engine::UiNode BuildRowButton(engine::UiNode& parent, const std::string& name, int slot,
                                     const std::string& label) {
    engine::UiNode button = parent.Child(name);
    button.Anchor(RowSlot(slot))
        .Size(kRowButtonWidth, kRowButtonHeight)
        .Image(theme::kButtonSprite, theme::kAccent)
        .Sliced();
    auto* text = button.Child("Label")
                     .Stretch(theme::kMargin / 4)
                     .Text(label, kFontRow, theme::kAccentText)
                     .NoRaycast()
                     .Get<engine::Text>();
    text->SetResizeTextForBestFit(true);  // Long translations shrink to the button's width.
    text->SetBestFitRange(theme::kFontSmall * 2 / 3, kFontRow);
    return button;
}

}  // namespace menu_layout
