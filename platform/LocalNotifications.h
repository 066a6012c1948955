// Stand-in for the phone's local notifications: channels, notifications scheduled with an explicit id
// (title, text, fire time, intent data), cancelling, and which notification opened the app (--notification
// ID at launch). Kept in DataFolder/notifications.json, rewritten atomically on every change, so that what
// was scheduled survives a restart as it does on the phone. Nothing is shown on the desktop. What the phone
// answers a schedule is the setting "device.notificationSchedule": "accept" (default), "refuse" (Schedule
// answers false) or "fail" (Schedule throws, as the phone's service does when it will not set the alarm).
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class LocalNotifications {
  public:
    struct Channel {
        std::string id;
        std::string name;
        std::string description;
        int importance = 3;  // Android's default importance.
    };

    struct Notification {
        int id = 0;
        std::string channelId;
        std::string title;
        std::string text;
        std::int64_t fireTimeUtcMs = 0;  // The device-local trigger, already turned into an instant.
        std::string intentData;          // Handed back when this notification opens the app.
    };

    // Registers or updates a channel (same id: replaced).
    static void RegisterChannel(const Channel& channel);
    // Schedules a notification, replacing one with the same id (scheduled or shown). False, and nothing
    // changes, when its channel is not registered or the phone refuses it; throws std::runtime_error when
    // the phone's service fails.
    static bool Schedule(const Notification& notification);
    static void Cancel(int id);  // Scheduled or shown; an unknown id does nothing.
    static void CancelAll();

    static std::vector<Channel> Channels();
    static std::vector<Notification> Notifications();  // By id.
    static std::optional<Notification> Find(int id);

    // A tap on a notification: called by main() with the value of --notification before the first scene.
    static void SetLaunchNotification(std::optional<int> id);
    // The notification the last tap opened, once: only one that had fired (its fire time passed) when the
    // tap was first matched; a later answer, or one rescheduled and not fired since, is no tap.
    static std::optional<Notification> GetLastNotificationIntent();

    // Drops what is in memory, the launch's tap included; the next call reads the file again (a restart,
    // for tests).
    static void ReloadForTest();
};

}  // namespace platform
