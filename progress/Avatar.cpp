// Avatar names, pictures, locks and unlock texts.
#include "progress/Avatar.h"

#include <array>
#include <exception>
#include <string_view>

#include "challenges/UserDCMgr.h"
#include "core/Tavrin.h"
#include "engine/ui/Resources.h"
#include "platform/CivilTime.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/Localization.h"

// Maps avatar ids to names, picture paths, locks and requirement texts. GetSprite loads the path
// built by GetAvatarResourcePath, which adds a season letter for one avatar only. GetUnlockEvent
// is the single table behind the event locks: IsLocked, GetUnlockRequirement and the reverse
// lookup GetAvatarUnlocked all read it, while Quennet is handled apart by trophy count.
std::string Avatar::GetName(ID avatarID) {
    static constexpr std::array<std::string_view, COUNT> kNames = {
        "Default", "Cat",  "Dog",      "Koi",    "CherryTree", "Mandala", "Robot",
        "Zellor",  "Moon", "Medieval", "Dragon", "Quennet",    "Tavrin",  "Halloween"};
    const int value = static_cast<int>(avatarID);
    if (!IsValid(value))
        return std::to_string(value);
    return std::string(kNames[static_cast<std::size_t>(value)]);
}

// Pictures.

std::int64_t Avatar::GetUtcNowFromServerOrDevice() {
    const std::int64_t server = Tavrin::GetServerTime();
    // Zero or a negative server time counts as none.
    return server > 0 ? server : platform::DeviceClock::NowUtcMs();
}

bool Avatar::IsEventActive(EventMgr::EventId eventId) {
    try {
        const EventMgr* current = EventMgr::Instance();
        return current != nullptr && current->id == eventId &&
               current->status == EventMgr::EventStatusType::ACTIVE;
    } catch (...) {
        // A failed read counts as out of season, so a picture path can still be built.
        return false;
    }
}

bool Avatar::IsLunarNewYearActive() {
    return IsEventActive(EventMgr::EventId::LUNAR_NEW_YEAR);
}

bool Avatar::IsHalloweenActive() {
    return IsEventActive(EventMgr::EventId::HALLOWEEN);
}

bool Avatar::IsSummerActive() {
    return IsEventActive(EventMgr::EventId::SUMMER);
}

bool Avatar::IsFairyTalesActive() {
    return IsEventActive(EventMgr::EventId::FAIRY_TALES);
}

bool Avatar::IsXMasActive() {
    try {
        const std::int64_t now = GetUtcNowFromServerOrDevice();
        // The year comes from the same instant that is tested, so the window moves along each
        // year. Both ends are inclusive.
        const int year = platform::CivilTime::FromUnixMs(now).year;
        const std::int64_t from = platform::CivilTime{year, 12, 8}.ToUnixMs();
        const std::int64_t to = platform::CivilTime{year, 12, 31, 23, 59, 59, 999}.ToUnixMs();
        return now >= from && now <= to;
    } catch (...) {
        return false;
    }
}

// The first match wins. The event seasons exclude each other because they compare one current
// event, but the date season can overlap them: with the Halloween event still active on 10
// December the letter is "h", not "x".
std::string Avatar::GetSeasonLetter() {
    if (IsLunarNewYearActive())
        return "l";
    if (IsHalloweenActive())
        return "h";
    if (IsSummerActive())
        return "s";
    if (IsFairyTalesActive())
        return "f";
    if (IsXMasActive())
        return "x";
    return "";
}

std::string Avatar::GetAvatarResourcePath(int avatarID) {
    const int id = IsValid(avatarID) ? avatarID : static_cast<int>(ID::Default);
    // Id 7 gives "Sprites/avatar/avatar07"; Tavrin during Halloween gives
    // "Sprites/avatar/avatar12h".
    std::string path = platform::Format("{0}{1:02}", RESOURCE_PATH, id);
    if (id == static_cast<int>(ID::Tavrin))
        path += GetSeasonLetter();
    return path;
}

engine::Sprite Avatar::GetSprite(int avatarID) {
    const std::string path = GetAvatarResourcePath(avatarID);
    engine::Sprite sprite = engine::Resources::LoadSprite(path);
    if (sprite.IsEmpty()) {
        Tavrin::LogW("[Avatar] No se encontró sprite en " + path + ", usando Default");
        // A missing seasonal picture also falls back to Default, not to Tavrin's picture without
        // the letter. This second load is not checked, so the result can still be empty.
        sprite = engine::Resources::LoadSprite(GetAvatarResourcePath(static_cast<int>(ID::Default)));
    }
    return sprite;
}

// Locks.

EventMgr::EventId Avatar::GetUnlockEvent(ID avatarId) {
    switch (avatarId) {
        case ID::Robot:
            return EventMgr::EventId::FUTURE;
        case ID::Medieval:
            return EventMgr::EventId::MEDIEVAL;
        case ID::Dragon:
            return EventMgr::EventId::DRAGON;
        case ID::Tavrin:
            return EventMgr::EventId::BIRTHDAY;
        case ID::Halloween:
            return EventMgr::EventId::HALLOWEEN;
        default:
            return EventMgr::EventId::NONE;
    }
}

Avatar::ID Avatar::GetAvatarUnlocked(EventMgr::EventId eventID) {
    for (int id = 0; id < COUNT; ++id) {
        // Searching GetUnlockEvent keeps both directions in agreement: BIRTHDAY matches no id from
        // 0 to 11 and returns at 12, Tavrin. Quennet is never found here, as its event is NONE.
        if (GetUnlockEvent(static_cast<ID>(id)) == eventID && eventID != EventMgr::EventId::NONE)
            return static_cast<ID>(id);
    }
    return ID::Default;
}

bool Avatar::IsLocked(ID avatarId) {
    try {
        // Tested before the event, because Quennet's event is NONE and would read as unlocked
        // below.
        if (avatarId == ID::Quennet)
            return UserDCMgr::GetTotalTrophyCount() <= 0;
        const EventMgr::EventId event = GetUnlockEvent(avatarId);
        if (event == EventMgr::EventId::NONE)
            return false;
        return !EventMgr::IsEventCompleted(static_cast<int>(event));
    } catch (...) {
        // A lock that cannot be read stays shut: the picker then only shows the requirement.
        Tavrin::HandleException(std::current_exception(), "Avatar.IsLocked");
        return true;
    }
}

std::string Avatar::GetUnlockRequirement(ID avatarId) {
    // Quennet comes first here too; otherwise it would get the generic text.
    if (avatarId == ID::Quennet)
        return platform::Localization::Translate("Dialog/Avatar/requirementQuennet",
                                                 "Get a Daily Challenge trophy to unlock");
    const EventMgr::EventId event = GetUnlockEvent(avatarId);
    if (event != EventMgr::EventId::NONE) {
        const std::string pattern =
            platform::Localization::Translate("Dialog/Avatar/requirement", "Complete {0} event to unlock");
        const std::string name = EventMgr::GetName(static_cast<int>(event));
        // The translated pattern may fail to format; the built-in English one then takes the same
        // event name.
        if (std::optional<std::string> text = platform::TryFormat(pattern, name))
            return *text;
        return platform::Format("Complete {0} event to unlock", name);
    }
    return platform::Localization::Translate("Dialog/Avatar/requirementGeneric",
                                             "Unlock requirement not defined");
}
