// The player's record. What stands so far: the alternative id (the debug-logging switch reads it), the
// highest unlocked map level and difficulty, the high scores as stored and the score booster.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/DifficultyMgr.h"

class UserMgr {
  public:
    static constexpr const char* TAG = "kvx.m_UM";
    // The e-mail address used to sign in, enciphered with the cipher's deterministic mode, as base64.
    static constexpr const char* SP_ALTERNATIVE_ID = "kvx.m_UM_aid001";
    static constexpr const char* SP_MAX_LEVEL_UNLOCKED = "sp8b";  // Highest unlocked map level; default 1.
    static constexpr const char* SP_USER_MAX_SCORE = "sp8d";      // Five high scores joined with "|".

    // The stored alternative id, read through the preference store at every call; none when absent or
    // when reading fails (the entry is then deleted).
    static std::optional<std::string> GetAlternativeID();

    // The highest unlocked map level; in the test build the debug minimum raises it.
    static int GetMaxLevelUnlocked();
    // The highest difficulty the player has earned, by map level, kept classic difficulty and high scores;
    // never VERY_EASY.
    static DifficultyMgr::Difficulty GetMaxDifficultyUnlocked();

    static std::vector<int> GetAllUserHighScore();  // The stored list; five zeros when unset.
    static int GetUserHighScore(DifficultyMgr::Difficulty difficulty);   // 0 outside the stored list.
    static int GetHighScoreIndex(DifficultyMgr::Difficulty difficulty);  // VERY_EASY and EASY share 0.

    static float GetScoreBooster();  // The daily score booster: 0.
};
