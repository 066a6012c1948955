// The event scene's templates: the three tile shapes of the level grid, the leaderboard row, the
// admittance panel, the no-statistics panel, the top bar with the player's stats, the board with the
// postcard and grid, and the leaderboard view, with the sizes and colours of their reference layout.
#pragma once

#include "engine/Template.h"
#include "engine/ui/Color.h"
#include "engine/ui/UiBuilder.h"
#include "scenes/common/Theme.h"

class EventScene;
class RowLeaderboardMgr;

namespace scenes {

namespace event_layout {
inline constexpr float kTopBarHeight = 260.0f;
inline constexpr float kStatsHeight = 250.0f;
inline constexpr float kBoardSide = 960.0f;  // The postcard and the grid over it.
inline constexpr float kBoardTop = kTopBarHeight + kStatsHeight + 30.0f;
inline constexpr float kBottomHeight = 420.0f;  // The player's row, the participants and the zoom button.
inline constexpr float kBackSize = 120.0f;
inline constexpr float kInfoSize = 110.0f;
inline constexpr float kMedalSize = 190.0f;
inline constexpr float kStarSize = 80.0f;
inline constexpr float kBarWidth = 380.0f;
inline constexpr float kBarHeight = 34.0f;
inline constexpr float kRowHeight = 150.0f;
inline constexpr float kRowWidth = 980.0f;
inline constexpr float kRowAvatar = 110.0f;
inline constexpr float kRowMedal = 90.0f;
inline constexpr float kTileInset = 10.0f;  // Between neighbouring tiles.
inline constexpr float kZoomWidth = 520.0f;
inline constexpr float kDialogWidth = theme::kDialogWidth;
inline constexpr float kAdmittanceHeight = 900.0f;
inline constexpr float kNoStatsHeight = 620.0f;
inline constexpr engine::Color kTile{1.0f, 1.0f, 1.0f, 0.92f};
inline constexpr engine::Color kTileInk = theme::kInk;
inline constexpr engine::Color kTileLocked{0.80f, 0.82f, 0.86f, 1.0f};  // Tint of a tile not yet playable.
inline constexpr engine::Color kBoardFrame{1.0f, 1.0f, 1.0f, 0.25f};
inline constexpr engine::Color kRow = theme::kPanel;
inline constexpr engine::Color kPlayerRow{1.0f, 0.93f, 0.70f};
inline constexpr engine::Color kRowInk = theme::kInk;
inline constexpr engine::Color kHighlightedName = theme::kAccent;
inline constexpr engine::Color kPostcard{0.85f, 0.86f, 0.90f};
inline constexpr engine::Color kStarFill{0.99f, 0.80f, 0.43f};
inline constexpr int kFontTitle = theme::kFontHeading;
inline constexpr int kFontTile = 72;
inline constexpr int kFontBody = theme::kFontBody;
inline constexpr int kFontButton = theme::kFontButton;
inline constexpr int kFontSmall = theme::kFontSmall;
inline constexpr int kFontScore = 60;
}  // namespace event_layout

// A tile of the level grid of shape 11 (one place), 12 (two side by side) or 21 (two one above the other):
// anchored and pivoted at the grid's top-left corner, sized by the grid.
engine::Template EventGridCellTemplate(int cellType);
// A leaderboard row: position, avatar, name, medal and score; the whole row is its button.
engine::Template RowLeaderboardTemplate();
// Builds one row under parent (the player's own row of the scene uses it too).
RowLeaderboardMgr* BuildRowLeaderboard(engine::UiNode& parent);
// The admittance panel, its closing animation and the ticket button; starts hidden.
engine::Object* BuildAdmittancePanel(engine::UiNode& dialogs);
// The small panel for players without statistics: their nickname and its mark, and a close button.
void BuildNoStatsPanel(engine::UiNode& dialogs, EventScene& scene);
// The top bar (back, title, time left, info) and the stats under it (score, stars and their bar, medal).
void BuildEventHeader(engine::UiNode& canvas, EventScene& scene);
// The postcard with the level grid over it, and the bottom part: the player's row, the participants and
// the button that opens the leaderboard.
void BuildEventBoard(engine::UiNode& canvas, EventScene& scene);
// The leaderboard view: the rows in a scrolling list, the participants and the way back to the board;
// starts hidden.
void BuildEventLeaderboard(engine::UiNode& canvas, EventScene& scene);

}  // namespace scenes
