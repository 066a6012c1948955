// The embedded puzzle store: five lists of enciphered puzzle tokens by difficulty, and the relabelling
// tables that rename a stored puzzle's nine symbols to digits. Read-only data compiled into the game
// from data/puzzles (written by tools/pexla-storegen).
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "core/DifficultyMgr.h"

class Sudoku_Tokens {
  public:
    // The token of the difficulty's list at id: "<starting board>|<solution>", each half a cipher text of
    // CryptoMgr. VERY_EASY and EASY share one list; an id outside the list gives entry 0.
    static std::string GetToken(DifficultyMgr::Difficulty difficulty, int id);
    // The size of the difficulty's list: 101, or 801 for MASTER.
    static int getTokenCount(DifficultyMgr::Difficulty difficulty);

    // Relabelling tables, each the nine digits 1 to 9 in an order of its own, every digit followed by "|".
    // Constant-initialised, so they can be read from any static initialiser.
    static const std::array<std::string_view, 11> kMasterTokens;                 // Base tables.
    static const std::string_view kMasterTokensDC;                               // Daily challenges.
    static const std::string_view kMasterTokensEvent;                            // Events.
    static const std::array<std::string_view, 6> kMasterTokensCustomDifficulty;  // Entry 0 never selected.

  private:
    // The list a difficulty draws from.
    static std::span<const std::string_view> ListOf(DifficultyMgr::Difficulty difficulty);

    static const std::array<std::string_view, 101> tokenListEasy;
    static const std::array<std::string_view, 101> tokenListNormal;
    static const std::array<std::string_view, 101> tokenListHard;
    static const std::array<std::string_view, 101> tokenListVeryHard;
    static const std::array<std::string_view, 801> tokenListMaster;
};
