// The local reminders of the next event and the next daily challenge.
#include "shell/NotificationMgr.h"

#include <exception>
#include <stdexcept>

#include "challenges/DailyChallengeMgr.h"
#include "challenges/EventMgr.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/TavrinTools.h"
#include "platform/AndroidBridge.h"
#include "platform/CivilTime.h"
#include "platform/Clock.h"
#include "platform/LocalNotifications.h"
#include "platform/Localization.h"
#include "platform/PreferenceBackend.h"

namespace {

// Turns two countdowns, to the next event and to the next challenge day, into device
// notifications. Each public scheduling method adds its countdown to the server's wall clock,
// moves the result into daytime hours and passes it to the local Schedule, which converts it to a
// UTC instant and registers it. That instant is stored as the reminder's stamp, so repeated calls
// with an unchanged trigger do nothing. Cancelling removes the notification and its stamp
// together. Scheduling and cancelling run inside Reported, while the permission and switch queries
// run outside it unless a scheduling step calls them.
constexpr std::int64_t kMillisPerMinute = 60000;
constexpr std::int64_t kMillisPerDay = 86400000;
constexpr int kFirstHour = 10;
// Only the hour is compared, so the window includes the whole of this hour.
constexpr int kLastHour = 21;
constexpr const char* kEventIntentPrefix = "com.tavrinlabs.pexla2://event?id=";
constexpr const char* kDailyChallengeIntentData = "com.tavrinlabs.pexla2://dailychallenge";

// What sets one reminder apart from the other. The notification id and the stamp key must differ
// between reminders, since Cancel and Schedule find their target by these alone. The pointers
// refer to constants that live for the whole run.
struct Reminder {
    int notificationId;
    const char* stampKey;
    const char* channelId;
    const char* channelName;
    const char* channelDescription;
    const char* titleKey;
    const char* titleFallback;
    const char* bodyKey;
    const char* bodyFallback;
};

constexpr Reminder kEventStart = {NotificationMgr::EVENT_START_NOTIFICATION_ID,
                                  NotificationMgr::SP_EVENT_START_STAMP,
                                  "event_start",
                                  "Event start",
                                  "Event start reminders",
                                  "Notifications/EventStart/Title",
                                  "New event!",
                                  "Notifications/EventStart/Body",
                                  "The event is live. Come play!"};

constexpr Reminder kDailyChallenge = {NotificationMgr::DAILY_CHALLENGE_NOTIFICATION_ID,
                                      NotificationMgr::SP_DAILY_CHALLENGE_STAMP,
                                      "daily_challenge",
                                      "Daily Challenge",
                                      "Daily Challenge reminders",
                                      "Notifications/DailyChallenge/Title",
                                      "Daily Challenge!",
                                      "Notifications/DailyChallenge/Body",
                                      "A new day is unlocked. Come play!"};

// The instant at which the device's clock shows the wall-clock time.
std::int64_t DeviceLocalToUtc(std::int64_t wallClockMs) {
    const auto offsetAt = [](std::int64_t utcMs) {
        return static_cast<std::int64_t>(platform::DeviceClock::LocalOffsetMinutes(utcMs)) * kMillisPerMinute;
    };
    // The offset depends on the instant being sought, so it is looked up twice. Suppose a zone
    // goes from +60 to +120 minutes at 01:00 UTC and the wall clock says 01:30: the first lookup
    // finds +120 and guesses 23:30 UTC, the second finds +60 there and gives the right 00:30 UTC.
    const std::int64_t guess = wallClockMs - offsetAt(wallClockMs);
    return wallClockMs - offsetAt(guess);
}

void Cancel(const Reminder& reminder) {
    platform::LocalNotifications::Cancel(reminder.notificationId);
    // The stamp goes too; left behind, it would make Schedule skip the same trigger as already
    // scheduled.
    TavrinPrefs::DeleteKey(reminder.stampKey);
}

// Sends the reminder for the wall-clock trigger unless the same one is already scheduled. The stamp is
// stored only for a notification the service took, so that a refused one is tried again next time.
void Schedule(const Reminder& reminder, std::int64_t trigger, const std::string& intentData) {
    // Both sides are server wall-clock values, so they compare directly. A trigger that is not
    // ahead returns before Cancel and leaves an earlier reminder in place.
    if (trigger <= NotificationMgr::GetServerLocalNow())
        return;
    // The server's wall-clock reading is taken as one on the device, so the daytime window holds
    // on the player's own clock.
    const std::int64_t stamp = DeviceLocalToUtc(trigger);
    if (stamp == TavrinPrefs::GetLong(reminder.stampKey, 0))
        return;

    // A changed trigger replaces the old reminder. As the old stamp is deleted here, a refusal
    // below leaves none, and the next call tries again.
    Cancel(reminder);
    platform::LocalNotifications::RegisterChannel(
        {reminder.channelId, reminder.channelName, reminder.channelDescription, 3});
    platform::LocalNotifications::Notification notification;
    notification.id = reminder.notificationId;
    notification.channelId = reminder.channelId;
    notification.title = platform::Localization::Translate(reminder.titleKey, reminder.titleFallback);
    notification.text = platform::Localization::Translate(reminder.bodyKey, reminder.bodyFallback);
    notification.fireTimeUtcMs = stamp;
    notification.intentData = intentData;
    if (!platform::LocalNotifications::Schedule(notification)) {
        // A refusal is reported without being thrown, so the caller carries on.
        Tavrin::HandleException(std::make_exception_ptr(std::runtime_error(
                                    "Notification " + std::to_string(reminder.notificationId) +
                                    " was refused by the notification service")),
                                std::string("NotificationMgr.Schedule"));
        return;
    }
    TavrinPrefs::SetLong(reminder.stampKey, stamp, true);
}

// Runs one operation; what escapes it is reported under the operation's name and goes no further.
template <class F>
void Reported(const char* operation, F&& step) noexcept {
    try {
        step();
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), std::string("NotificationMgr.") + operation);
    }
}

}  // namespace

int NotificationMgr::GetAndroidSdkInt() {
    try {
        return platform::AndroidBridge::SdkLevel();
    } catch (...) {
        // Zero is below the permission limit, so an unreadable level counts as needing no
        // permission.
        return 0;
    }
}

bool NotificationMgr::HasNotificationPermission() {
    // The level is tested first, so the bridge is asked about the permission only from API level
    // 33 up.
    return GetAndroidSdkInt() <= LAST_API_LEVEL_WITHOUT_PERMISSION ||
           platform::AndroidBridge::IsNotificationPermissionGranted();
}

bool NotificationMgr::RequestPermissionIfNeeded() {
    if (HasNotificationPermission())
        return false;
    platform::AndroidBridge::RequestNotificationPermission();
    return true;
}

bool NotificationMgr::HasAskedNotificationPermission() {
    return GetAndroidSdkInt() <= LAST_API_LEVEL_WITHOUT_PERMISSION ||
           TavrinPrefs::GetBool(SP_PERMISSION_ASKED, false);
}

void NotificationMgr::SetAskedNotificationPermission(bool asked) {
    if (asked) {
        TavrinPrefs::SetBool(SP_PERMISSION_ASKED, true, true);
    } else {
        TavrinPrefs::DeleteKey(SP_PERMISSION_ASKED);
    }
}

bool NotificationMgr::AreNotificationsEnabled() {
    // The key is looked for first because GetBool with this default gives false both for a stored
    // off and for a missing key.
    if (platform::PreferenceBackend::Instance().HasKey(SP_NOTIFICATIONS_ENABLED)) {
        return TavrinPrefs::GetBool(SP_NOTIFICATIONS_ENABLED, false);
    }
    return HasNotificationPermission();
}

void NotificationMgr::SetNotificationsEnabled(bool enabled) {
    TavrinPrefs::SetBool(SP_NOTIFICATIONS_ENABLED, enabled, true);
}

std::int64_t NotificationMgr::GetServerLocalNow() {
    // The clock itself decides whether it was ever set: a stored zone offset alone is no server time.
    if (Tavrin::GetServerTime() > 0)
        return Tavrin::GetServerTimeByTZ();
    // The device's offset is added to UTC: 12:00 UTC at -180 minutes reads as 09:00.
    const std::int64_t now = TavrinTools::GetNowMillis();
    return now + static_cast<std::int64_t>(platform::DeviceClock::LocalOffsetMinutes(now)) * kMillisPerMinute;
}

std::int64_t NotificationMgr::NormalizeNotificationTime(std::int64_t wallClockMs) {
    platform::CivilTime time = platform::CivilTime::FromUnixMs(wallClockMs);
    if (time.hour >= kFirstHour && time.hour <= kLastHour)
        return wallClockMs;
    // Must be worked out before the hour is overwritten on the next line.
    const bool nextDay = time.hour > kLastHour;
    time.hour = kFirstHour;
    time.minute = time.second = time.millisecond = 0;
    // The day is added after conversion, so month ends roll over: 23:00 on 31 January becomes
    // 10:00 on 1 February. The value is a wall clock read as UTC, so a day is always 24 hours.
    return time.ToUnixMs() + (nextDay ? kMillisPerDay : 0);
}

std::string NotificationMgr::BuildEventIntentData(int eventId) {
    return std::string(kEventIntentPrefix) + std::to_string(eventId);
}

void NotificationMgr::ScheduleAll() {
    bool enabled = false;
    // If reading the switch throws, enabled stays false and nothing is scheduled.
    Reported("ScheduleAll", [&] { enabled = AreNotificationsEnabled(); });
    if (!enabled)
        return;
    ScheduleEventStartNotification();
    ScheduleDailyChallengeNotification();
}

void NotificationMgr::ScheduleEventStartNotification() {
    Reported("ScheduleEventStartNotification", [] {
        // Checked here as well, because this method can be called without ScheduleAll. Being off
        // cancels nothing; that takes a separate call, as in the settings panel.
        if (!AreNotificationsEnabled())
            return;
        const EventMgr* event = EventMgr::Instance();
        if (event == nullptr || event->GetId() == EventMgr::EventId::NONE)
            return;
        const std::int64_t timeToStart = event->GetTimeToStart();
        // An event without a start ahead adds no reminder and leaves a scheduled one as it is.
        if (timeToStart <= 0)
            return;
        // At 18:00 with five hours to go the start falls at 23:00, so the reminder moves to 10:00
        // the next day.
        Schedule(kEventStart, NormalizeNotificationTime(GetServerLocalNow() + timeToStart),
                 BuildEventIntentData(static_cast<int>(event->GetId())));
    });
}

void NotificationMgr::ScheduleDailyChallengeNotification() {
    Reported("ScheduleDailyChallengeNotification", [] {
        if (!AreNotificationsEnabled())
            return;
        const DailyChallengeMgr& today = DailyChallengeMgr::Instance();
        if (today.GetDay() >= today.GetDaysInMonth())
            return;  // No reminder on a month's last day.
        const std::int64_t countdown = DailyChallengeMgr::GetCountdownToNextDay();
        if (countdown <= 0)
            return;
        // A countdown that ends at midnight gives hour 0, which moves to 10:00 of the new day.
        Schedule(kDailyChallenge, NormalizeNotificationTime(GetServerLocalNow() + countdown),
                 std::string(kDailyChallengeIntentData));
    });
}

void NotificationMgr::CancelEventStartNotification() {
    Reported("CancelEventStartNotification", [] { Cancel(kEventStart); });
}

void NotificationMgr::CancelDailyChallengeNotification() {
    Reported("CancelDailyChallengeNotification", [] { Cancel(kDailyChallenge); });
}

void NotificationMgr::CancelAll() {
    // Each call reports its own failure, so the second still runs when the first fails.
    CancelEventStartNotification();
    CancelDailyChallengeNotification();
}
