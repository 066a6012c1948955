// The rules the daily-challenge and event puzzle numbers share: a fixed table of 500 digits, a search
// start read from the year, three-digit codes whose last two digits differ within one month or event,
// and the puzzle number a code gives by difficulty.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/DifficultyMgr.h"
#include "core/GameModeMgr.h"

// Static members only; the codes live in the caller's array, whose index 0 is never filled.
class LevelCodeTable {
  public:
    LevelCodeTable() = delete;

    // 500 decimal digits without "000" anywhere: a code of 000 would select no puzzle.
    static constexpr bool IsWellFormed(std::string_view table) {
        return table.size() == 500 && table.find("000") == std::string_view::npos &&
               table.find_first_not_of("0123456789") == std::string_view::npos;
    }

    // The value of a run of decimal digits ("046" is 46); the caller has checked that they are digits.
    static int DigitsValue(std::string_view digits);

    // The two digits at the year's offset from 2000; 1, after a report, for a year outside the table.
    static int YearNumber(std::string_view table, int year);

    // Fills codes[1] onwards from the search start `yearNumber + 35 × index` (index: the month or the event
    // id); each entry takes the code at its own offset, else the first free code a search of up to 100
    // offsets finds, and `filled` hears of it. Returns the first entry that found no code, 0 when all did.
    static int Fill(std::string_view table, std::span<std::string> codes, int yearNumber, int index,
                    const std::function<void(int entry)>& filled);

    // Stores the code at `position` for `entry` unless its last two digits are already taken; throws
    // std::out_of_range for an entry outside the codes.
    static bool TryInsert(std::string_view table, std::span<std::string> codes, int entry, int position);

    // The three-digit value of a stored code; 0 for a code that is not three digits long.
    static int CodeValue(const std::string& code);

    // The puzzle number of a code's value: its last two digits (at least 1) in the hundred of EASY to
    // VERY_HARD, the whole value above 400 for MASTER; VERY_EASY plays as `veryEasyAs`.
    static int PuzzleNumber(DifficultyMgr::Difficulty difficulty, int code,
                            DifficultyMgr::Difficulty veryEasyAs);

    // Writes the starting board file of puzzle `number` of the mode as level `levelID`: full lives, no
    // time, no notes. Throws what the builder or the writer throws.
    static void WriteStartingBoard(GameModeMgr::Mode mode, int levelID, DifficultyMgr::Difficulty difficulty,
                                   int number);
};
