// The level map's dialogs: the overwrite dialog and the map difficulty dialog, for the MAP_LEVELS scene.
#pragma once

#include "engine/ui/Color.h"
#include "engine/ui/UiBuilder.h"
#include "scenes/common/Theme.h"

class MapDifficultyPanel;
class MapOverwriteLevelPanel;

namespace scenes {

namespace map_dialogs_layout {
inline constexpr float kDialogWidth = 900.0f;
inline constexpr float kDifficultyHeight = 1000.0f;
inline constexpr float kButtonWidth = 340.0f;
inline constexpr float kRowWidth = 700.0f;
inline constexpr float kRowHeight = 150.0f;
inline constexpr float kRowGap = 24.0f;
inline constexpr float kIconSize = 90.0f;
inline constexpr float kButtonHeight = theme::kButtonHeight;
inline constexpr engine::Color kRow{0.90f, 0.92f, 0.95f};
inline constexpr engine::Color kRowSelected = theme::kAccent;
inline constexpr engine::Color kIcon = theme::kInkSoft;
inline constexpr engine::Color kIconSelected = engine::Color::White();
inline constexpr int kFontTitle = theme::kFontHeading;
inline constexpr int kFontBody = theme::kFontBody;
inline constexpr int kFontButton = theme::kFontButton;
}  // namespace map_dialogs_layout

// The overwrite dialog under parent ("OverwriteLevel", listening while the scene runs; its dialog hidden).
MapOverwriteLevelPanel* BuildMapOverwritePanel(engine::UiNode& parent);
// The difficulty dialog under parent ("MapDifficultyPanel"); it shows itself when the record asks for it.
MapDifficultyPanel* BuildMapDifficultyPanel(engine::UiNode& parent);

}  // namespace scenes
