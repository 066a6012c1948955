// The avatars a player can pick and the events about them. For now the ids, their check and the two
// events; pictures, locks and unlock texts come with the avatars themselves.
#pragma once

#include <string>

#include "engine/Event.h"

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

    static bool IsValid(int avatarID) { return avatarID >= 0 && avatarID < COUNT; }
    static std::string GetName(
        ID avatarID);  // "CherryTree"; a number outside the ids gives its decimal text.

    // Raised when the player's avatar is stored (UserMgr::SetAvatarID) and when one is unlocked.
    static inline engine::Event<ID> AvatarChanged{"Avatar.AvatarChanged"};
    static inline engine::Event<ID> AvatarUnlocked{"Avatar.AvatarUnlocked"};
    static void RaiseAvatarChanged(ID newAvatar) { AvatarChanged.Raise(newAvatar); }
    static void RaiseAvatarUnlocked(ID avatarID) { AvatarUnlocked.Raise(avatarID); }
};
