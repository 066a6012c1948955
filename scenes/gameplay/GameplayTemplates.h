// The board screen's templates, for the scene that composes them.
#pragma once

#include <functional>

#include "engine/Template.h"
#include "engine/ui/UiBuilder.h"

class DifficultySelectorMgr;
class Grid_Layout;
class Pause_Panel;
class WinPanel;

namespace gameplay_templates {

inline constexpr const char* kGridCellPath = "Prefabs/Gameplay/GridCell";
inline constexpr const char* kHintLightPath = "Prefabs/Gameplay/HintEffectLight";
inline constexpr const char* kHintStarsPath = "Prefabs/Gameplay/HintEffectStars";

// The board: a square area fitted into its parent, the panel behind the cells, the controller and the
// overlay that blocks touches while the board fills itself. Built under parent.
engine::Object* BuildBoard(engine::Object* parent);

inline constexpr const char* kDifficultyPickerPath = "Dialogs/DifficultyPicker";

// The pause panel over the board, with its own yes/no confirmation; starts hidden.
Pause_Panel* BuildPausePanel(engine::UiNode& dialogs, Grid_Layout* grid);
// The win dialog; its next-level slot runs the pause panel's next level. Starts hidden.
WinPanel* BuildWinPanel(engine::UiNode& dialogs, Pause_Panel* pausePanel);
// The difficulty picker of a new classic game: a pick starts the game through the pause panel's next level.
// Starts hidden, at kDifficultyPickerPath.
DifficultySelectorMgr* BuildDifficultyPicker(engine::UiNode& dialogs, Pause_Panel* pausePanel);
// The top bar's exit and pause buttons; pause opens the pause panel.
void BuildGameFlowButtons(engine::UiNode& safeArea, Pause_Panel* pausePanel);

}  // namespace gameplay_templates
