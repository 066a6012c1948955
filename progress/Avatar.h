// The fourteen avatars a player can pick: their pictures (one of them changes with the season), which are
// locked until an event or a daily-challenge trophy is won, the unlock texts, and the events about them.
// Static members only; the player's choice itself is stored by UserMgr.
#pragma once

#include <cstdint>
#include <string>

#include "challenges/EventMgr.h"
#include "engine/Event.h"
#include "engine/ui/Sprite.h"

class Avatar {
  public:
    Avatar() = delete;

    enum class ID {
        Default = 0,
        Cat = 1,
        Dog = 2,
        Koi = 3,
        CherryTree = 4,
        Mandala = 5,
        Robot = 6,
        Zellor = 7,
        Moon = 8,
        Medieval = 9,
        Dragon = 10,
        Quennet = 11,
        Tavrin = 12,
        Halloween = 13,
    };
    static constexpr int COUNT = 14;
    static constexpr const char* RESOURCE_PATH =
        "Sprites/avatar/avatar";  // Followed by the id in two digits.

    static bool IsValid(int avatarID) { return avatarID >= 0 && avatarID < COUNT; }
    static std::string GetName(
        ID avatarID);  // "CherryTree"; a number outside the ids gives its decimal text.

    // The picture; an id outside the avatars draws Default, and so does a missing picture (with a warning).
    static engine::Sprite GetSprite(int avatarID);
    static engine::Sprite GetSprite(ID avatarID) { return GetSprite(static_cast<int>(avatarID)); }
    // "Sprites/avatar/avatarNN", with the season letter for Tavrin; Default's path outside the ids.
    static std::string GetAvatarResourcePath(int avatarID);

    // True while the avatar's event is not completed (or, for Quennet, no daily-challenge trophy is won).
    static bool IsLocked(ID avatarId);
    static std::string GetUnlockRequirement(ID avatarId);  // Localised.
    // The avatar a completed event unlocks; Default for the events that unlock none.
    static ID GetAvatarUnlocked(EventMgr::EventId eventID);
    // The event whose completion unlocks the avatar; NONE for the others.
    static EventMgr::EventId GetUnlockEvent(ID avatarId);

    // Raised when the player's avatar is stored (UserMgr::SetAvatarID) and when one is unlocked.
    static inline engine::Event<ID> AvatarChanged{"Avatar.AvatarChanged"};
    static inline engine::Event<ID> AvatarUnlocked{"Avatar.AvatarUnlocked"};
    static void RaiseAvatarChanged(ID newAvatar) { AvatarChanged.Raise(newAvatar); }
    static void RaiseAvatarUnlocked(ID avatarID) { AvatarUnlocked.Raise(avatarID); }

    // Seasons of the Tavrin avatar's picture. An event season holds while the current event is that event
    // and active; no event record, or a failure reading it, counts as not active.
    static bool IsLunarNewYearActive();
    static bool IsHalloweenActive();
    static bool IsSummerActive();
    static bool IsFairyTalesActive();
    // 8 December 00:00 to 31 December 23:59:59.999 UTC of the present year.
    static bool IsXMasActive();
    // Unix ms: the server time, or the device's UTC time while there is none.
    static std::int64_t GetUtcNowFromServerOrDevice();

  private:
    static bool IsEventActive(EventMgr::EventId eventId);
    static std::string GetSeasonLetter();  // Of the Tavrin avatar; "" out of season.
};
