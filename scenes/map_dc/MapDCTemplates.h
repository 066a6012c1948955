// The daily-challenge month map scene's templates: the twelve month maps, the status bar, the win panel of
// a finished month and the overwrite dialog, with the sizes and colours of their reference layout.
#pragma once

#include "engine/Template.h"
#include "engine/ui/Color.h"
#include "engine/ui/UiBuilder.h"
#include "scenes/common/Theme.h"

class DifficultySelectorMgr;
class FortunePanel;
class MapDCOverwriteLevelPanel;
class MapLevelsDCScene;

namespace scenes {

namespace map_dc_layout {
inline constexpr float kStatusBarHeight = 300.0f;
inline constexpr float kMapHeight = 4300.0f;  // The month map's scrolling content.
inline constexpr float kFirstDayY = 220.0f;   // Day 1's centre above the content's bottom.
inline constexpr float kDayPitch = 130.0f;    // Height gained from one day to the next.
inline constexpr float kDaySize = 150.0f;
inline constexpr float kActiveRingSize = 190.0f;
inline constexpr float kStarsWidth = 140.0f;
inline constexpr float kStarsHeight = 54.0f;
inline constexpr float kLockSize = 60.0f;
inline constexpr float kPathDot = 22.0f;
inline constexpr float kCountdownWidth = 260.0f;
inline constexpr float kCountdownHeight = 70.0f;
inline constexpr float kBackSize = 120.0f;
inline constexpr float kTrophySize = 170.0f;
inline constexpr float kBarWidth = 420.0f;
inline constexpr float kBarHeight = 34.0f;
inline constexpr float kDialogWidth = 900.0f;
inline constexpr float kWinDialogHeight = 1100.0f;
inline constexpr float kButtonWidth = 340.0f;
inline constexpr float kButtonHeight = theme::kButtonHeight;
inline constexpr engine::Color kBar{0.12f, 0.15f, 0.25f, 0.92f};
inline constexpr engine::Color kBarInk = engine::Color::White();
inline constexpr engine::Color kDayInk = theme::kInk;
inline constexpr engine::Color kLockedDay{0.80f, 0.82f, 0.86f};
inline constexpr engine::Color kCountdown{0.12f, 0.15f, 0.25f, 0.85f};
inline constexpr engine::Color kStarFill{0.99f, 0.80f, 0.43f};
inline constexpr int kFontDay = 56;
inline constexpr int kFontTitle = theme::kFontHeading;
inline constexpr int kFontBody = theme::kFontBody;
inline constexpr int kFontButton = theme::kFontButton;
inline constexpr int kFontSmall = theme::kFontSmall;
}  // namespace map_dc_layout

// The month map of month 1 to 12 ("MapDC01" ... "MapDC12"): the month's own background, path and places
// of its 31 day buttons, with the next-day countdown marker and the controller.
engine::Template MonthMapTemplate(int month112);
// The bar over the map: back to the menu, the month's title, its trophy and its star bar.
void BuildMapDCStatusBar(engine::UiNode& canvas, MapLevelsDCScene& scene);
// The win panel of a finished month and its trophy image; starts hidden.
void BuildDCWinPanel(engine::UiNode& dialogs, MapLevelsDCScene& scene);
// The overwrite dialog; starts listening at once, its dialog hidden.
MapDCOverwriteLevelPanel* BuildMapDCOverwritePanel(engine::UiNode& dialogs, FortunePanel* fortune,
                                                   DifficultySelectorMgr* selector);

}  // namespace scenes
