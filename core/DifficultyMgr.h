// Difficulty levels: the stored difficulty of the map and classic modes and the difficulties' names.
#pragma once

#include <optional>
#include <string>

#include "core/GameModeMgr.h"

class DifficultyMgr {
  public:
    enum class Difficulty { VERY_EASY = 0, EASY = 1, NORMAL = 2, HARD = 3, VERY_HARD = 4, MASTER = 5 };

    static constexpr const char* SP_DIFFICULTY_CLASSIC = "sp_dg001";
    static constexpr const char* SP_DIFFICULTY_MAP = "sp_dg002";

    // The mode's difficulty: MAP is repaired from progress and becomes MASTER from the first master level;
    // modes without a stored difficulty give VERY_EASY. Failures are reported and give VERY_EASY.
    static Difficulty GetDifficulty(GameModeMgr::Mode gameMode);
    static void SetDifficulty(GameModeMgr::Mode gameMode, Difficulty difficulty);  // MAP and CLASSIC only.
    static void ResetAllDifficulties();  // Player reset: deletes both keys.

    static std::optional<std::string> GetPrefName(GameModeMgr::Mode gameMode);  // None for other modes.
    static std::string GetDifficultyToken(Difficulty difficulty);               // "veryEasy", "easy", ...
    static std::string GetDifficultyTranslation(Difficulty difficulty);         // Localised name.

    // The value's name ("VERY_EASY"); a number outside the enumeration gives its decimal text.
    static std::string GetDifficultyName(Difficulty difficulty);
    static bool IsValidDifficulty(int value) { return value >= 0 && value <= 5; }
};
