// Seasonal-event puzzle numbers: every level of one event's grid in one year mapped to a puzzle-store
// level through a fixed digit table, so that all players get the same boards without asking a server.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "challenges/EventMgr.h"
#include "core/DifficultyMgr.h"

// Holds one event's three-digit codes for one year; built on demand and not kept.
class EventLevelGenerator {
  public:
    // Fixed for the life of the game: board files are rebuilt from these digits.
    static constexpr std::string_view EVENT_NUMBER_SEED =
        "4528452952439319191023926726855967653218258874396176686023788239351371529978019767305712392866"
        "5434628693399678825793829138144508071915523964008512240692371976130604740417349627164704863325"
        "5736871434977830982357955351258630337003002185134361756529683106490499131509498527578177812422"
        "1445086440068906550300314315848797220147720975610796349894887100858447058814671524930042679281"
        "9477202903667260587143355644531175187242895977019503473582405452183185137363827398189835427938"
        "491524157847421378801835034498";

    // Fills eventLevels for levels 1 to 25 whatever the grid's size; throws when some level finds no
    // code (the table is chosen so that no event from 2020 to 2099 does).
    EventLevelGenerator(int year, EventMgr::EventId eventId);

    // Stores the code at `position` for `level` unless its last two digits are already taken.
    bool InsertNewLevel(int level, int position);

    // The puzzle id the builder takes in the event mode; throws for a level outside 1 to 25.
    int GetLevelUniqueId(DifficultyMgr::Difficulty difficulty, int level) const;

    // Writes the starting board file of an event level (year × 10000 + id × 100 + level); the event id
    // argument is not used, the generator's own id counts. False after a reported failure.
    bool InsertNewEventLevel(EventMgr::EventId eventID, int levelID, DifficultyMgr::Difficulty difficulty);

    std::array<std::string, EventMgr::MAX_TOTAL_LEVELS + 1> eventLevels;  // Index 0 is never filled.
    int year = 0;
    int id = 0;
};
