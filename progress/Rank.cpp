// The ranks by completed map levels.
#include "progress/Rank.h"

#include <array>

namespace {

constexpr std::array<Rank::Name, 11> kRanks = {
    Rank::Name::Unranked,    Rank::Name::Rookie, Rank::Name::Amateur, Rank::Name::Skilled,
    Rank::Name::Challenger,  Rank::Name::Expert, Rank::Name::Elite,   Rank::Name::Master,
    Rank::Name::Grandmaster, Rank::Name::Legend, Rank::Name::Mythic};

}  // namespace

Rank::Name Rank::GetRankByLevel(int levelID) {
    Name rank = Name::Unranked;
    for (const Name candidate : kRanks) {
        if (levelID >= static_cast<int>(candidate))
            rank = candidate;
    }
    return rank;
}

int Rank::GetRankIndex(Name rank) {
    for (std::size_t i = 0; i < kRanks.size(); ++i) {
        if (kRanks[i] == rank)
            return static_cast<int>(i);
    }
    return 0;
}

int Rank::GetExtendedRankCode(int levelID) {
    const Name rank = GetRankByLevel(levelID);
    const int tier =
        rank == Name::Legend ? (levelID - static_cast<int>(Name::Legend)) / LEGEND_TIER_LEVELS + 1 : 1;
    return GetRankIndex(rank) * 1000 + tier;
}
