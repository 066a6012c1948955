// Seasonal-event puzzle numbers: the event table; the search rules are the calendar code table's.
#include "challenges/EventLevelGenerator.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string>

#include "challenges/LevelCodeTable.h"
#include "core/Tavrin.h"

namespace {

constexpr std::string_view kTable = EventLevelGenerator::EVENT_NUMBER_SEED;
static_assert(LevelCodeTable::IsWellFormed(kTable), "500 digits, no code of 000.");
// Pins both ends of the table at compile time. A changed digit would give some level another code,
// and so another board.
static_assert(kTable.starts_with("4528452952"));
static_assert(kTable.ends_with("47421378801835034498"));

}  // namespace

// Derives a number from the year, then lets Fill choose a code for each level from that number and
// the event id. A non-zero result is the level left without a code; throwing then means no
// half-filled generator can be used.
EventLevelGenerator::EventLevelGenerator(int year, EventMgr::EventId eventId)
    : year(year), id(static_cast<int>(eventId)) {
    const int a = LevelCodeTable::YearNumber(kTable, year);
    const int missing = LevelCodeTable::Fill(kTable, eventLevels, a, id, [this](int k) {
        Tavrin::LogD("Event", fmt::format("Level: {0} LevelId: {1}", k, eventLevels[k]));
    });
    if (missing != 0) {
        throw std::runtime_error(
            fmt::format("No puzzle code for level {0} of event {1} of year {2}", missing, id, year));
    }
}

bool EventLevelGenerator::InsertNewLevel(int level, int position) {
    return LevelCodeTable::TryInsert(kTable, eventLevels, level, position);
}

int EventLevelGenerator::GetLevelUniqueId(DifficultyMgr::Difficulty difficulty, int level) const {
    int three = LevelCodeTable::CodeValue(eventLevels.at(level));
    // A zero code is reported with the whole table and replaced by 1, so the caller still gets a
    // puzzle number to build from.
    if (three == 0) {
        std::string table;
        for (std::size_t i = 0; i < eventLevels.size(); ++i)
            table += (i > 0 ? "|" : "") + eventLevels[i];
        Tavrin::HandleException(
            std::runtime_error(fmt::format("Lvl3Digit Error!\nDiff:{0}\nday:{1}\nMonLev[]:{2}"
                                           "\nYear:{3}",
                                           DifficultyMgr::GetDifficultyName(difficulty), level, table, year)),
            "");
        three = 1;
    }
    // Events play very easy on the master numbers.
    return LevelCodeTable::PuzzleNumber(difficulty, three, DifficultyMgr::Difficulty::MASTER);
}

bool EventLevelGenerator::InsertNewEventLevel(EventMgr::EventId /*eventID*/, int levelID,
                                              DifficultyMgr::Difficulty difficulty) {
    try {
        std::string text = std::to_string(levelID);
        if (text.size() < 7)
            throw std::invalid_argument(fmt::format("Invalid event level id {0}", levelID));
        // The first six digits are the year and the event id, the rest is the level: 20240507
        // gives "07", which is level 7. A shorter id has no level digits and is refused above.
        int level = std::stoi(text.substr(6));
        LevelCodeTable::WriteStartingBoard(GameModeMgr::Mode::EVENT, levelID, difficulty,
                                           GetLevelUniqueId(difficulty, level));
        return true;
    } catch (const std::exception& e) {
        // Also catches a level outside the array, thrown by at() in GetLevelUniqueId.
        Tavrin::HandleException(e, "");
        return false;
    }
}
