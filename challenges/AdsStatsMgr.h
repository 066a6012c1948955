// The fortune wheel's odds: the history of difficulties picked by hand, one per mode, and the fixed odds
// tables chosen by the highest unlocked difficulty and the favourite pick. The histories are stored in the
// preferences; nothing is cached.
#pragma once

#include <array>
#include <string>

#include "core/DifficultyMgr.h"
#include "core/GameModeMgr.h"

class AdsStatsMgr {
  public:
    AdsStatsMgr() = delete;

    // Six numbers joined by "|": the picks of EASY to MASTER, then the highest unlocked difficulty at the
    // time the history was started.
    static constexpr const char* SP_REWARD_HISTORY_DAILY_CHALLENGE = "spdcg_001";
    static constexpr const char* SP_REWARD_HISTORY_DEFAULT = SP_REWARD_HISTORY_DAILY_CHALLENGE;
    static constexpr const char* SP_REWARD_HISTORY_EVENT = "spewg_001";
    static constexpr const char* DEFAULT_HISTORY = "0|0|0|0|0|0";

    using History = std::array<int, 6>;
    using OddsRow = std::array<int, 4>;  // Cumulative thresholds for a draw of 1 to 99.

    // The odds row for the mode's favourite under the highest unlocked difficulty; a history that cannot be
    // read is reported and counts as no favourite.
    static OddsRow GetWheelRewardProbability(GameModeMgr::Mode gameMode,
                                             DifficultyMgr::Difficulty enabledMaxDifficulty);
    // The mode's history; one started under another highest difficulty is replaced by a new one (stored).
    static History GetRewardHistory(GameModeMgr::Mode gameMode);
    static std::string GetRewardHistoryKey(GameModeMgr::Mode gameMode);
    // One more hand pick of difficulty 1 to 5; failures are reported and leave the history unchanged.
    static void UpdateWheelRewardHistory(GameModeMgr::Mode gameMode, int difficulty);

    // The place (1 to 6) of the first greatest number, 0 when none is above 0.
    static int FavouriteOf(const History& history);
    // The table's row; a favourite without a row of its own takes the row without favourite.
    static OddsRow OddsFor(DifficultyMgr::Difficulty enabledMaxDifficulty, int favourite);
    // Reads the stored form; throws std::invalid_argument for anything but six integers.
    static History ParseHistory(const std::string& text);
    static std::string FormatHistory(const History& history);
};
