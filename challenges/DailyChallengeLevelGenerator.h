// Daily-challenge puzzle numbers: every day of a month mapped to a puzzle-store level through a fixed
// digit table, so that all players get the same board for the same day without asking a server.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/DifficultyMgr.h"

// Holds one month's three-digit codes; built on demand and not kept (the table is the only shared state).
class DailyChallengeLevelGenerator {
  public:
    // Fixed for the life of the game: board files are rebuilt from these digits, so changing one changes
    // the puzzle of every day that reads it.
    static constexpr std::string_view NUMBER_SEED =
        "4670901328158813998698797309114170753645568151884472940557616987168976846978809320819672731778"
        "4864887663440029787534778768045717847267147513627010798193319084520599728379298416229486628360"
        "1610550087547517799229836957931860320807370283822264686164252477647258771884133017568205258983"
        "1948939494821416210521854914524410646001304118955799065939761584645060454146590853801291102859"
        "4069256663632280886423004876452912808458500370382653845355778794326270586021458421083949066882"
        "811265844047421378801835034498";

    static constexpr int DAYS = 31;

    // Fills monthLevels for days 1 to 31; throws when some day finds no code (the table is chosen so
    // that no month from 2020 to 2099 does).
    DailyChallengeLevelGenerator(int year, int month112);

    // Stores the code at `position` for `day` unless its last two digits are already taken this month.
    bool InsertNewLevel(int day, int position);

    // The puzzle id the builder takes in the daily-challenge mode; throws for a day outside 1 to 31.
    int GetLevelUniqueId(DifficultyMgr::Difficulty difficulty, int day) const;

    // Writes the starting board file of a daily-challenge level (yyyyMMdd); false after a reported failure.
    bool InsertNewDCLevel(int levelID, DifficultyMgr::Difficulty difficulty);

    std::array<std::string, DAYS + 1> monthLevels;  // Index 0 is never filled.
    int year = 0;
    int month112 = 0;
};
