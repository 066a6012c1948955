// The player's rank, which follows the number of completed map levels. For now the ranks, their indices
// and codes; titles, pictures and ranges come with the rank screens.
#pragma once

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
    static constexpr int LEGEND_TIER_LEVELS = 1000;

    static Name GetRankByLevel(int levelID);  // levelID: completed map levels.
    static int GetRankIndex(Name rank);       // 0 to 10; 0 for a value that is no rank.
    // index x 1000 + tier for Legend (1000 levels a tier), index x 1000 + 1 for the others.
    static int GetExtendedRankCode(int levelID);
};
