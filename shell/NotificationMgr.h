// The two local reminders (the next seasonal event's start, the next daily challenge) computed from the
// server clock and the calendars, with the player's switch and Android's notification permission. Exists
// once for the whole run (made on first use); its state is all in preferences: the switch, the asked flag
// and the stamps of what is scheduled, so no reminder is sent twice.
#pragma once

#include <cstdint>
#include <string>

#include "core/BasePersistentSingleton.h"

class NotificationMgr : public BasePersistentSingleton<NotificationMgr> {
  public:
    static constexpr const char* SP_PERMISSION_ASKED = "kvx.g_NM_001";
    static constexpr const char* SP_NOTIFICATIONS_ENABLED = "kvx.g_NM_002";
    static constexpr const char* SP_EVENT_START_STAMP = "kvx.g_NM_003";
    static constexpr const char* SP_DAILY_CHALLENGE_STAMP = "kvx.g_NM_004";
    static constexpr int EVENT_START_NOTIFICATION_ID = 1001;
    static constexpr int DAILY_CHALLENGE_NOTIFICATION_ID = 1002;
    static constexpr int LAST_API_LEVEL_WITHOUT_PERMISSION = 32;  // Android 13 (33) asks at run time.

    static int GetAndroidSdkInt();            // 0 when it cannot be read.
    static bool HasNotificationPermission();  // Always true up to API level 32.
    // The settings' reminder button: asks the system for the permission when it is needed and not granted
    // (true; the answer arrives later and is not awaited), else false.
    static bool RequestPermissionIfNeeded();
    static bool HasAskedNotificationPermission();            // Always true up to API level 32.
    static void SetAskedNotificationPermission(bool asked);  // True is saved at once; false deletes.
    // The stored switch once stored; until then the permission.
    static bool AreNotificationsEnabled();
    static void SetNotificationsEnabled(bool enabled);

    // The server zone's wall clock now (the device's local one before the first reply), as Unix ms read as
    // UTC. It does not advance between replies, so it is exact right after SetServerTime.
    static std::int64_t GetServerLocalNow();
    // Reminders fire from 10:00 to 21:59: later ones move to 10:00 the next day, earlier ones to 10:00.
    static std::int64_t NormalizeNotificationTime(std::int64_t wallClockMs);
    static std::string BuildEventIntentData(int eventId);

    // Called by Tavrin::SetServerTime and the settings. Each operation reports its own failures through
    // Tavrin::HandleException and never throws, since the settings call it outside any guard.
    void ScheduleAll();  // Both reminders when reminders are on; one failing does not keep the other.
    void ScheduleEventStartNotification();
    void ScheduleDailyChallengeNotification();
    void CancelEventStartNotification();  // Scheduled or shown, with its stamp.
    void CancelDailyChallengeNotification();
    void CancelAll();
};
