// Deep links' pending requests.
#include "shell/DeepLinkMgr.h"

bool DeepLinkMgr::TryGetPendingEvent(EventMgr::EventId& eventId) {
    eventId = s_pendingEventId;
    return eventId != EventMgr::EventId::NONE;
}

void DeepLinkMgr::ClearPendingEvent() {
    s_pendingEventId = EventMgr::EventId::NONE;
}

bool DeepLinkMgr::TryConsumePendingDailyChallenge() {
    const bool pending = s_pendingDailyChallenge;
    s_pendingDailyChallenge = false;
    return pending;
}
