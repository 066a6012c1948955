// The two local reminders (the next seasonal event's start, the next daily challenge) computed from the
// server clock and the calendars, with the player's switch and the notification permission. Its state is
// all in preferences: the switch and the stamps of what is scheduled, so no reminder is sent twice.
// A plain object for now; it becomes a persistent object with the app shell's singleton base.
#pragma once

#include <cstdint>
#include <string>

class NotificationMgr {
  public:
    static constexpr const char* SP_PERMISSION_ASKED = "kvx.g_NM_001";
    static constexpr const char* SP_NOTIFICATIONS_ENABLED = "kvx.g_NM_002";
    static constexpr const char* SP_EVENT_START_STAMP = "kvx.g_NM_003";
    static constexpr const char* SP_DAILY_CHALLENGE_STAMP = "kvx.g_NM_004";
    static constexpr int EVENT_START_NOTIFICATION_ID = 1001;
    static constexpr int DAILY_CHALLENGE_NOTIFICATION_ID = 1002;

    static NotificationMgr& Instance();

    static int GetAndroidSdkInt();            // 0 when it cannot be read.
    static bool HasNotificationPermission();  // Always true up to API level 32.
    // The stored switch once stored; until then the permission.
    static bool AreNotificationsEnabled();
    static void SetNotificationsEnabled(bool enabled);

    // The server zone's wall clock now (the device's local one before the first reply), as Unix ms read as
    // UTC. It does not advance between replies, so it is exact right after SetServerTime.
    static std::int64_t GetServerLocalNow();
    // Reminders fire from 10:00 to 21:59: later ones move to 10:00 the next day, earlier ones to 10:00.
    static std::int64_t NormalizeNotificationTime(std::int64_t wallClockMs);
    static std::string BuildEventIntentData(int eventId);

    // Called by Tavrin::SetServerTime and the settings: both reminders when reminders are on. Failures go to
    // the caller.
    void ScheduleAll();
    void ScheduleEventStartNotification();
    void ScheduleDailyChallengeNotification();
    void CancelEventStartNotification();
    void CancelDailyChallengeNotification();
    void CancelAll();

  private:
    NotificationMgr() = default;
};
