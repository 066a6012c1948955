// Local notifications kept as JSON in the data folder; the state follows the data folder it was read from.
#include "platform/LocalNotifications.h"

#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Settings.h"

namespace platform {
namespace {

constexpr const char* kFileName = "notifications.json";

struct State {
    // Path the lists were read from. Empty means not read yet, which makes the next Loaded() read
    // the file.
    std::optional<std::filesystem::path> loadedFrom;
    std::vector<LocalNotifications::Channel> channels;
    // Keyed by id, so an id is held once, and Save writes the entries in ascending id order.
    std::map<int, LocalNotifications::Notification> notifications;
    std::optional<int> launchId;                             // The tap that opened the app.
    // Starts true because there is no tap to match until SetLaunchNotification sets it to false.
    bool tapResolved = true;                                 // The tap was matched to what had fired.
    std::optional<LocalNotifications::Notification> tapped;  // What the tap opened, until it is asked for.
};

State& Shared() {
    static State state;
    return state;
}

void Warn(const std::string& text) {
    Log::Write(LogLevel::Warning, "LocalNotifications: " + text);
}

// An integer field in T's range. nlohmann's get<int> of a damaged 1e300 or 1.5 converts a double out of
// range, which is undefined, so anything but an integer that fits makes the file damaged.
template <class T>
T IntegerField(const nlohmann::json& item, const char* key, std::optional<T> fallback = std::nullopt) {
    // The fallback stands in for an absent key only; a field that is present with a wrong type,
    // null included, still throws.
    if (fallback && !item.contains(key))
        return *fallback;
    const nlohmann::json& value = item.at(key);
    // The parser keeps non-negative integers as unsigned and negative ones as signed. Unsigned is
    // tested first because is_number_integer() is true for both, and reading a value above the
    // int64 range as signed would wrap. For an int field, 3000000000 exceeds 2147483647 and
    // throws; 1.5 matches neither branch and throws too.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
            return static_cast<T>(number);
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= std::numeric_limits<T>::min() && number <= std::numeric_limits<T>::max())
            return static_cast<T>(number);
    }
    throw std::out_of_range(std::string("'") + key + "' is not an integer in range");
}

// Reads the file once per data folder (tests switch folders); a damaged file is reported and ignored.
State& Loaded() {
    State& state = Shared();
    const auto path = DataFolder::Resolve(kFileName);
    if (state.loadedFrom == path)
        return state;
    // Recorded before the read, so a missing or damaged file is not read and reported again on
    // each call. The lists then stay empty, and the next Save replaces that file.
    state.loadedFrom = path;
    // Only the lists belong to the file. The launch id and tap fields are left alone, so a tap
    // handed over before the first load is still there to be matched.
    state.channels.clear();
    state.notifications.clear();
    const auto text = Files::ReadAll(path);
    if (!text)
        return state;
    // The false turns parse exceptions off: bad text comes back as a discarded value, tested next.
    const auto root = nlohmann::json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Warn("damaged notifications.json ignored");
        return state;
    }
    try {
        for (const auto& item : root.value("channels", nlohmann::json::array())) {
            LocalNotifications::Channel channel;
            channel.id = item.at("id").get<std::string>();
            channel.name = item.value("name", "");
            channel.description = item.value("description", "");
            channel.importance = IntegerField<int>(item, "importance", 3);
            state.channels.push_back(std::move(channel));
        }
        for (const auto& item : root.value("notifications", nlohmann::json::array())) {
            LocalNotifications::Notification notification;
            notification.id = IntegerField<int>(item, "id");
            notification.channelId = item.at("channel").get<std::string>();
            notification.title = item.value("title", "");
            notification.text = item.value("text", "");
            notification.fireTimeUtcMs = IntegerField<std::int64_t>(item, "fireTimeUtcMs");
            notification.intentData = item.value("intentData", "");
            // When the file repeats an id, the later entry wins.
            state.notifications[notification.id] = std::move(notification);
        }
    } catch (const std::exception& failure) {  // nlohmann's exceptions and IntegerField's.
        Warn(std::string("damaged notifications.json ignored: ") + failure.what());
        // All or nothing: entries read before the bad one are dropped too, so a half-read list is
        // never used or saved back.
        state.channels.clear();
        state.notifications.clear();
    }
    return state;
}

// Writes the whole state each time. A failed write is only logged: memory keeps the change, and
// the next Save that succeeds stores it.
void Save(const State& state) {
    nlohmann::ordered_json root;
    root["channels"] = nlohmann::ordered_json::array();
    for (const auto& channel : state.channels) {
        root["channels"].push_back({{"id", channel.id},
                                    {"name", channel.name},
                                    {"description", channel.description},
                                    {"importance", channel.importance}});
    }
    root["notifications"] = nlohmann::ordered_json::array();
    for (const auto& [id, notification] : state.notifications) {
        root["notifications"].push_back({{"id", notification.id},
                                         {"channel", notification.channelId},
                                         {"title", notification.title},
                                         {"text", notification.text},
                                         {"fireTimeUtcMs", notification.fireTimeUtcMs},
                                         {"intentData", notification.intentData}});
    }
    std::string why;
    if (!Files::AtomicWrite(DataFolder::Resolve(kFileName), root.dump(2) + "\n", &why)) {
        Warn("could not save notifications.json: " + why);
    }
}

// A tap opens what was on the screen then: the launch id's notification, only when it had fired. Matched
// once, before the id is rescheduled or cancelled, so that a later schedule under the same id is no tap.
void ResolveTap(State& state) {
    if (state.tapResolved)
        return;
    // Set before the lookup, so a tap that matches nothing is settled as well and is not tried
    // again once the notification's time has come.
    state.tapResolved = true;
    if (!state.launchId)
        return;
    const auto found = state.notifications.find(*state.launchId);
    // A fire time equal to now counts as fired. The entry is copied, so replacing or erasing it
    // later does not alter the tap.
    if (found != state.notifications.end() && found->second.fireTimeUtcMs <= DeviceClock::NowUtcMs())
        state.tapped = found->second;
}

}  // namespace

void LocalNotifications::RegisterChannel(const Channel& channel) {
    State& state = Loaded();
    bool replaced = false;
    for (auto& kept : state.channels) {
        // No break at a match: the loader does not reject repeated channel ids, so each entry with
        // this id is overwritten, in its place.
        if (kept.id == channel.id) {
            kept = channel;
            replaced = true;
        }
    }
    if (!replaced)
        state.channels.push_back(channel);
    Save(state);
}

bool LocalNotifications::Schedule(const Notification& notification) {
    State& state = Loaded();
    bool known = false;
    for (const auto& channel : state.channels)
        known = known || channel.id == notification.channelId;
    if (!known) {
        Warn("notification " + std::to_string(notification.id) + " refused: channel '" +
             notification.channelId + "' is not registered");
        return false;
    }
    // Any value but "fail" and "refuse" accepts. Both are handled before the state is touched, so
    // a throw or a false leaves the list, the file and a pending tap as they were.
    const std::string answer = Settings::GetString("device.notificationSchedule", "accept");
    if (answer == "fail") {
        throw std::runtime_error("LocalNotifications: the service failed to schedule notification " +
                                 std::to_string(notification.id));
    }
    if (answer == "refuse") {
        Warn("notification " + std::to_string(notification.id) + " refused by the device");
        return false;
    }
    // Must come before the overwrite. If id 5 fired at 1000 and is now rescheduled for 9000, a
    // later match would see 9000, still ahead, and lose the tap.
    ResolveTap(state);
    state.notifications[notification.id] = notification;
    Save(state);
    // Also true when Save could not write the file, as the notification is held in memory.
    return true;
}

void LocalNotifications::Cancel(int id) {
    State& state = Loaded();
    // Before the erase, since a tapped notification may be the one cancelled; its copy can still
    // be fetched afterwards.
    ResolveTap(state);
    if (state.notifications.erase(id) > 0)
        Save(state);
}

void LocalNotifications::CancelAll() {
    State& state = Loaded();
    // Runs ahead of the empty check so that the tap is settled even when there is nothing to
    // clear. Channels are kept.
    ResolveTap(state);
    if (state.notifications.empty())
        return;
    state.notifications.clear();
    Save(state);
}

std::vector<LocalNotifications::Channel> LocalNotifications::Channels() {
    return Loaded().channels;
}

std::vector<LocalNotifications::Notification> LocalNotifications::Notifications() {
    std::vector<Notification> all;
    for (const auto& [id, notification] : Loaded().notifications)
        all.push_back(notification);
    return all;
}

// A notification whose time has passed is still found: firing removes nothing here, only a cancel
// does.
std::optional<LocalNotifications::Notification> LocalNotifications::Find(int id) {
    const State& state = Loaded();
    const auto found = state.notifications.find(id);
    if (found == state.notifications.end())
        return std::nullopt;
    return found->second;
}

void LocalNotifications::SetLaunchNotification(std::optional<int> id) {
    // Shared() rather than Loaded(), so no file is read here; the match waits for the next call
    // that resolves the tap. A new call discards a tap not yet fetched.
    State& state = Shared();
    state.launchId = id;
    state.tapResolved = false;
    state.tapped.reset();
}

std::optional<LocalNotifications::Notification> LocalNotifications::GetLastNotificationIntent() {
    State& state = Loaded();
    ResolveTap(state);
    std::optional<Notification> answer = std::move(state.tapped);
    // A moved-from optional still holds a value, so without this reset a second call would return
    // an emptied notification instead of nullopt.
    state.tapped.reset();
    return answer;
}

void LocalNotifications::ReloadForTest() {
    State& state = Shared();
    // Enough to force a fresh read: Loaded() clears both lists itself before it reads.
    state.loadedFrom.reset();
    // A new launch: no tap until main() hands one over.
    state.launchId.reset();
    state.tapResolved = true;
    state.tapped.reset();
}

}  // namespace platform
