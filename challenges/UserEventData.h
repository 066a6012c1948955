// The player's record of the current seasonal event. What stands so far: the stored record's summary
// fields and the start-up rewrite of its older format; levels, scores and the leaderboard come later.
#pragma once

#include <optional>

#include "challenges/EventMgr.h"

class UserEventData {
  public:
    static constexpr const char* TAG = "kvx.u_UED";
    // id|levels completed|stars|score|ticket|completed; the flags as "True"/"False".
    static constexpr const char* SP_EVENT_DATA = "kvx.u_UED_001";

    // The record of the current event: the stored one when it belongs to that event, else a fresh one.
    // With no current event the stored record as it is.
    static UserEventData& Instance();

    // Rewrites a stored record whose first field is an event name (an older format) into the numeric id;
    // true when it rewrote it. An unknown name is logged and left.
    static bool MigrateLegacyCurrentEventDataFormatIfNeeded();

    EventMgr::EventId Id = EventMgr::EventId::NONE;
    int Year = 0;
    int LevelsCompleted = 0;
    int Stars = 0;
    bool IsCompleted = false;
};
