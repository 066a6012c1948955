// Deep links' pending requests: an event or today's daily challenge, set by links and notifications and
// taken by the main menu. In memory only, lost when the app ends. What stands so far: the pending state;
// the receiving of links is added with the link grammar.
#pragma once

#include "challenges/EventMgr.h"

class DeepLinkMgr {
  public:
    DeepLinkMgr() = delete;

    static constexpr const char* SCHEME = "com.tavrinlabs.pexla2";

    // The pending event without clearing it; true when it is not NONE.
    static bool TryGetPendingEvent(EventMgr::EventId& eventId);
    static void ClearPendingEvent();
    static bool HasPendingDailyChallenge() { return s_pendingDailyChallenge; }
    // The pending daily-challenge flag, cleared.
    static bool TryConsumePendingDailyChallenge();

    static inline EventMgr::EventId s_pendingEventId = EventMgr::EventId::NONE;
    static inline bool s_pendingDailyChallenge = false;
};
