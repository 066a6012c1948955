// The game server's user record, as the replies to the user post ("uu") and the account creation ("cu")
// carry it, and what such a post sent, which the client keeps until its reply is merged.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "online/EventHistory.h"

// Absent texts stay empty and absent numbers 0, as the reply reader leaves them.
struct Body_User {
    int id = 0;       // The player's game id.
    std::string pd;   // Nickname.
    std::string ai;   // The alternative id (enciphered e-mail); stored only when not empty.
    int av = 0;       // Avatar id.
    int en = 0;       // 1 = news by e-mail wanted.
    int co = 0;       // Legacy coins.
    int ge = 0;       // Gems.
    std::string shs;  // Five high scores joined with "|".
    int cd = 0;       // Account creation date, yyyyMMdd.
    std::string gp;   // Map progress: in full "3" and one digit per level, or the 25 digits of one page.
    int fs = 0;       // 1 = the server asks for a full merge.
    int ss = 0;       // Classic stars.
    int sp = 0;       // Classic games played.
    int sw = 0;       // Classic wins.
    std::string swc;  // Statistics week in progress.
    std::string swh;  // Statistics history of three weeks.
    std::string ba;   // Badge record.
    std::optional<std::string> ap;                // Achievements status; absent when the reply has none.
    int ym = 0;                                   // yyyyMM of the daily-challenge month in mp; 0 when absent.
    std::string mp;                               // That month's daily-challenge progress.
    std::string dct;                              // Daily-challenge trophies.
    std::optional<std::vector<EventHistory>> hi;  // The completed events; absent when the reply has none.
};

// What a user post carried that its reply settles. The client fills it when it builds the post and hands
// it to the merges with the reply, so a reply is merged against its own request, not against what is
// pending by the time it lands.
struct UserPostSent {
    // The map page the post asked for (0 = full); absent when the post asked for none ("cu"), which then
    // merges in full when a full merge is requested and by the page of the highest unlocked level otherwise.
    std::optional<int> mapPage;
    int classicStarsToSync = 0;   // Classic stars uploaded as earned since the last upload.
    int classicPlayedToSync = 0;  // Classic games played uploaded.
    int classicWonToSync = 0;     // Classic wins uploaded.
};
