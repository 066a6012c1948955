// The player's record: the alternative id, map progress limits, high scores and the score booster.
#include "progress/UserMgr.h"

#include <algorithm>
#include <exception>

#include "challenges/DailyScoreBoosterMgr.h"
#include "core/DebugMgr.h"
#include "core/LevelMgr.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/TavrinTools.h"
#include "progress/UserStatsMgr.h"

std::optional<std::string> UserMgr::GetAlternativeID() {
    try {
        return TavrinPrefs::GetString(SP_ALTERNATIVE_ID, std::nullopt);
    } catch (...) {
        // The store repairs damaged entries itself; this is the last line should it ever throw.
        try {
            TavrinPrefs::DeleteKey(SP_ALTERNATIVE_ID);
        } catch (...) {
        }
        return std::nullopt;
    }
}

int UserMgr::GetMaxLevelUnlocked() {
    const int stored = TavrinPrefs::GetInt(SP_MAX_LEVEL_UNLOCKED, 1);
    if (Tavrin::TEST_MODE && DebugMgr::MAX_LEVEL_UNLOCKED > 0)
        return std::max(stored, DebugMgr::MAX_LEVEL_UNLOCKED);
    return stored;
}

DifficultyMgr::Difficulty UserMgr::GetMaxDifficultyUnlocked() {
    using Difficulty = DifficultyMgr::Difficulty;
    const int maxLevel = GetMaxLevelUnlocked();
    const int classic = UserStatsMgr::GetClassicMaxDifficultyUnlocked();
    // From the top, the first difficulty reached by map level, kept classic difficulty or a high score.
    struct Step {
        Difficulty difficulty;
        int firstLevel;
    };
    constexpr Step kSteps[] = {{Difficulty::MASTER, LevelMgr::FIRST_LEVEL_MASTER},
                               {Difficulty::VERY_HARD, LevelMgr::FIRST_LEVEL_VERY_HARD},
                               {Difficulty::HARD, LevelMgr::FIRST_LEVEL_HARD},
                               {Difficulty::NORMAL, LevelMgr::FIRST_LEVEL_NORMAL}};
    for (const Step& step : kSteps) {
        if (maxLevel >= step.firstLevel || classic == static_cast<int>(step.difficulty) ||
            GetUserHighScore(step.difficulty) > 0) {
            return step.difficulty;
        }
    }
    return Difficulty::EASY;
}

std::vector<int> UserMgr::GetAllUserHighScore() {
    const auto scores =
        TavrinTools::String2ArrayInt(TavrinPrefs::GetString(SP_USER_MAX_SCORE, "0|0|0|0|0"), '|');
    return scores.value_or(std::vector<int>{});
}

int UserMgr::GetUserHighScore(DifficultyMgr::Difficulty difficulty) {
    if (static_cast<int>(difficulty) < 0)
        return 0;
    const std::vector<int> scores = GetAllUserHighScore();
    const int index = GetHighScoreIndex(difficulty);
    return index < static_cast<int>(scores.size()) ? scores[index] : 0;
}

int UserMgr::GetHighScoreIndex(DifficultyMgr::Difficulty difficulty) {
    return std::max(0, static_cast<int>(difficulty) - 1);
}

float UserMgr::GetScoreBooster() {
    return DailyScoreBoosterMgr::GetActiveBooster();
}
