// One row of an event leaderboard as the game server sends it with the event record ("ue").
#pragma once

#include <string>

// Absent texts stay empty and absent numbers 0, as the reply reader leaves them.
struct LeaderboardPlayer {
    int id = 0;      // The player's game id.
    std::string pd;  // Shown name.
    int av = 0;      // Avatar id.
    int pr = 0;
    int uv = 0;  // 0 when the player has no profile statistics on the server.
    int st = 0;  // Stars.
    int sc = 0;  // Score.

    LeaderboardPlayer Clone() const { return *this; }
};
