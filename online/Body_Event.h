// The game server's record of the player in the current event, the body of the event reply ("ue").
#pragma once

#include <optional>
#include <vector>

#include "online/EventHistory.h"
#include "online/LeaderboardPlayer.h"

// Absent numbers stay 0 and an absent leaderboard empty, as the reply reader leaves them.
struct Body_Event {
    int id = 0;  // Event id (an EventMgr::EventId number).
    int yy = 0;  // The event's year.
    int lc = 0;  // Levels completed.
    int st = 0;  // Stars.
    int sc = 0;  // Score.
    int ht = 0;  // 1 = the player holds a ticket.
    int ic = 0;  // 1 = the event is completed.
    int po = 0;  // The player's position in the leaderboard.
    int tp = 0;  // Number of players.
    std::vector<LeaderboardPlayer> lp;
    std::optional<std::vector<EventHistory>> hi;  // Absent when the reply carried no history.
};
