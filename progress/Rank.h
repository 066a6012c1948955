// The player's rank, which follows the number of completed map levels: from Unranked to Mythic, with tiers
// of 1000 levels in Legend. Static members only; nothing is stored here.
#pragma once

#include <array>
#include <string>

#include "engine/ui/Sprite.h"

class Rank {
  public:
    Rank() = delete;

    // The value is the number of completed map levels from which the rank holds.
    enum class Name {
        Unranked = 1,
        Rookie = 2,
        Amateur = 10,
        Skilled = 35,
        Challenger = 75,
        Expert = 140,
        Elite = 250,
        Master = 400,
        Grandmaster = 700,
        Legend = 1000,
        Mythic = 10000,
    };
    static constexpr int RANK_COUNT = 11;
    static constexpr int LEGEND_TIER_LEVELS = 1000;

    static Name GetRankByLevel(int levelID);  // levelID: completed map levels.
    static int GetRankIndex(Name rank);       // 0 to 10; 0 for a value that is no rank.
    static std::string GetRankName(
        Name rank);  // The enumeration's name; "Unranked" for a value that is none.
    // index x 1000 + tier for Legend (1000 levels a tier), index x 1000 + 1 for the others.
    static int GetExtendedRankCode(int levelID);
    // Localised "Ranks/Title/rankNN"; Legend from 2000 levels on is followed by its tier in Roman numerals.
    static std::string GetRankTitle(int levelID);
    static engine::Sprite GetRankSprite(Name rank);  // None for Unranked.
    // First and last completed-level count of the rank (of the tier in Legend); 1000 to 10000 outside.
    static std::array<int, 2> GetRankRange(int levelID);
};
