// The record the profile dialog draws: one player's avatar, name, highest level, counters and badges,
// either the local player's (built from the local records) or another player's (from the game server,
// first as a loading record). A plain record.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"
#include "progress/Avatar.h"
#include "progress/BadgeDetailData.h"
#include "progress/BadgeMgr.h"

class ProfilePanelData {
  public:
    // A badge supplied ready-made, drawn as it stands.
    struct BadgeData {
        BadgeMgr::BadgeId Id = BadgeMgr::BadgeId::Years;
        bool HasBadge = false;
        engine::Sprite BadgeSprite;
        std::optional<std::string> BadgeText;
        std::optional<BadgeDetailData> DetailData;
    };

    Avatar::ID AvatarID = Avatar::ID::Default;
    std::string ProfileDescriptor = "Player";  // The player's name: outside text, shown escaped.
    int MaxLevelUnlocked = 1;                  // The rank comes from it.
    int Stars = 0, StarsClassic = 0, StarsMap = 0, StarsDC = 0, StarsEvent = 0;
    int Won = 0, WonClassic = 0, WonMap = 0, WonDC = 0, WonEvent = 0;
    int Trophies = 0, TrophiesGold = 0, TrophiesSilver = 0, TrophiesBronze = 0;
    int Medals = 0, MedalsGold = 0, MedalsSilver = 0, MedalsBronze = 0;
    int Achievements = 0;
    int Highscore = 0;
    int WeeklyScore = 0;
    bool IsSelected = false;
    bool IsFramed = false;
    bool IsLocked = false;
    bool TrackActiveAvatar = false;
    bool ShowWeeklyScore = true;
    bool ShowRankProgressPercentage = true;
    bool LoadBadgesFromLocal = true;  // The local player's: local badges and the high-score breakdown.
    bool IsRemoteLoading = false;     // Another player's data is on its way: counters read "...".
    bool HasStarsBreakdown = false;
    // Another player's badge record as stored ("|"-joined: a version, then one cell per badge id).
    std::optional<std::string> BadgesDbString;
    std::optional<std::vector<BadgeData>> Badges;
};
