// The board screen's templates, for the scene that composes them.
#pragma once

#include "engine/Template.h"

namespace gameplay_templates {

inline constexpr const char* kGridCellPath = "Prefabs/Gameplay/GridCell";
inline constexpr const char* kHintLightPath = "Prefabs/Gameplay/HintEffectLight";
inline constexpr const char* kHintStarsPath = "Prefabs/Gameplay/HintEffectStars";

// The board: a square area fitted into its parent, the panel behind the cells, the controller and the
// overlay that blocks touches while the board fills itself. Built under parent.
engine::Object* BuildBoard(engine::Object* parent);

}  // namespace gameplay_templates
