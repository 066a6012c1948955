// Receives the app's own links for the whole run (the launch link, links opened while it runs, and the
// link of the local notification that opened it) and turns them into two pending requests, an event or
// today's daily challenge, which the main menu takes. The receiver is made by a start-up hook before the
// first scene and kept across scenes; the requests live in static memory only and are lost when the app
// ends.
//
// Link grammar (names compared ignoring case): scheme "com.tavrinlabs.pexla2"; host "dailychallenge" or
// "daily-challenge" asks for the daily challenge (path and query ignored); any other host asks for the
// event named by the query parameter "id" (percent-decoded) or, without one, by the last path segment, as
// an EventMgr::EventId number or name. A link naming no event changes nothing; one naming NONE clears the
// pending event. The two requests never clear each other.
#pragma once

#include <optional>
#include <string>

#include "challenges/EventMgr.h"
#include "engine/Component.h"

class DeepLinkMgr : public engine::Component {
  public:
    static constexpr const char* SCHEME = "com.tavrinlabs.pexla2";

    // Written only by the receiver; the main menu reads them through the operations below.
    static inline bool s_initialized = false;                                    // A receiver exists.
    static inline EventMgr::EventId s_pendingEventId = EventMgr::EventId::NONE;  // NONE: no event pending.
    static inline bool s_pendingDailyChallenge = false;
    // The notification whose link was handled last in this run (its id, fire time and intent data, since
    // the ids are fixed and each new reminder reuses one); never stored.
    static inline std::optional<std::string> s_lastProcessedNotificationKey;

    // Start-up hook, before the first scene: makes the kept object "DeepLinkMgr" unless a receiver exists.
    static void EnsureReceiver();

    // Handles one link; never throws (a text that is no absolute URI is reported, nothing else is).
    static void OnDeepLink(const std::string& url);

    // The main menu: the pending event without clearing it (true when it is not NONE), its clearing, and
    // the pending daily challenge, read and cleared in one call.
    static bool TryGetPendingEvent(EventMgr::EventId& eventId);
    static void ClearPendingEvent();
    static bool TryConsumePendingDailyChallenge();

    // Tests that start the app several times in one process: no receiver, nothing pending.
    static void ResetForTest();

  protected:
    void Awake() override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

  private:
    // Handles the link of the notification that opened the app, once per notification.
    static void CheckNotificationIntent();

    bool isReceiver_ = false;  // This copy is the live receiver.
    int linkListenerToken_ = 0;
};
