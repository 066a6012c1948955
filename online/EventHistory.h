// One completed event occurrence as the game server lists it in the user and event replies.
#pragma once

struct EventHistory {
    int id = 0;  // Event id (an EventMgr::EventId number, but the server may know ids this build does not).
    int ey = 0;  // Year.
    int st = 0;  // Stars earned.
};
