// The board screen's templates, for the scene that composes them.
#pragma once

#include <functional>

#include "engine/Template.h"
#include "engine/ui/UiBuilder.h"

class BoardOptionsMgr;
class DifficultySelectorMgr;
class KeypadSelectorMgr;
class Grid_Layout;
class Pause_Panel;
class ThemeMgr;
class ThemeSelectorMgr;
class WinPanel;

namespace gameplay_templates {

inline constexpr const char* kGridCellPath = "Prefabs/Gameplay/GridCell";
inline constexpr const char* kHintLightPath = "Prefabs/Gameplay/HintEffectLight";
inline constexpr const char* kHintStarsPath = "Prefabs/Gameplay/HintEffectStars";

// The board: a square area fitted into its parent, the panel behind the cells, the controller and the
// overlay that blocks touches while the board fills itself. Built under parent.
engine::Object* BuildBoard(engine::Object* parent);

// One keypad of the given layout (a KeypadMgr::KeypadID value) under parent, reading the board's digit
// counts from grid (may be null, for a demo keypad). Its keys: digits 1 to 9 ("Key1".."Key9", typed with the
// digit keys), "Notes", "Eraser" (the Delete key), "InputMode", "Hint". refillGemsPanel is the hint key's
// gem-refill dialog (may be null). The keypad is a band at the board screen's keypad place; its keys are
// anchored in fractions of it, so a preview may re-place the root (or scale it) and keep the arrangement.
engine::Object* BuildKeypad(engine::Object* parent, int layout, engine::Object* grid,
                            engine::Object* refillGemsPanel, bool demoMode = false);

// The status bar (stars, clock, recovery buttons) and the lives' panels (star back, game over, gem refill),
// wired to the lives and clock objects. Returns the gem-refill dialog.
engine::Object* BuildStatusBar(engine::Object* safeArea, engine::Object* canvas, engine::Object* lives,
                               engine::Object* timer);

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
// Gives a top-bar button (rounded, in the menu's blue until a theme is set) its icon, both following the
// active theme's accent colours.
void BuildTopBarIcon(engine::UiNode& button, const char* icon);
// The board options panel on the dialogs canvas (five switches bound to options, the theme picker, the
// keypad layout picker with a small keypad of each layout) and the top bar's settings button that opens it.
// Starts hidden; the demo keypads go to options->panelKeypads. Returns the panel.
engine::Object* BuildBoardOptionsPanel(engine::UiNode& safeArea, engine::UiNode& dialogs,
                                       BoardOptionsMgr* options, ThemeMgr* themes);
// The options panel's pickers, under box from `top` down: the themes of themes' table, and the keypad
// layouts whose demo keypads go to options->panelKeypads.
ThemeSelectorMgr* BuildThemePicker(engine::UiNode& box, float top, ThemeMgr* themes);
KeypadSelectorMgr* BuildKeypadPicker(engine::UiNode& box, float top, BoardOptionsMgr* options);
// The auto-complete offer over the board's lower edge, hidden until the board can finish itself.
void BuildAutoCompleteButton(engine::UiNode& safeArea);

}  // namespace gameplay_templates
