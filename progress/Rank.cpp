// The ranks by completed map levels: names, codes, titles, pictures and ranges.
#include "progress/Rank.h"

#include <string_view>

#include "core/Tavrin.h"
#include "core/TavrinTools.h"
#include "engine/ui/Resources.h"
#include "platform/Format.h"
#include "platform/Localization.h"

namespace {

// Finds a rank by scanning thresholds in rising order; a rank's position in this table is its
// index, which picks its name and numbers its title key and picture. kNames must therefore keep
// the same order. Legend alone is split into tiers, which affect its code, title and range.
constexpr std::array<Rank::Name, Rank::RANK_COUNT> kRanks = {
    Rank::Name::Unranked,    Rank::Name::Rookie, Rank::Name::Amateur, Rank::Name::Skilled,
    Rank::Name::Challenger,  Rank::Name::Expert, Rank::Name::Elite,   Rank::Name::Master,
    Rank::Name::Grandmaster, Rank::Name::Legend, Rank::Name::Mythic};

constexpr std::array<std::string_view, Rank::RANK_COUNT> kNames = {
    "Unranked", "Rookie", "Amateur",     "Skilled", "Challenger", "Expert",
    "Elite",    "Master", "Grandmaster", "Legend",  "Mythic"};

// Integer division: 1000 to 1999 give tier 1, and 2500 gives 1500 / 1000 + 1 = 2.
int LegendTier(int levelID) {
    return (levelID - static_cast<int>(Rank::Name::Legend)) / Rank::LEGEND_TIER_LEVELS + 1;
}

}  // namespace

Rank::Name Rank::GetRankByLevel(int levelID) {
    Name rank = Name::Unranked;
    for (const Name candidate : kRanks) {
        // The last threshold reached wins, so 80 passes 75 but not 140 and gives Challenger.
        // Counts below 1 stay Unranked.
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

std::string Rank::GetRankName(Name rank) {
    return std::string(kNames[static_cast<std::size_t>(GetRankIndex(rank))]);
}

int Rank::GetExtendedRankCode(int levelID) {
    const Name rank = GetRankByLevel(levelID);
    const int tier = rank == Name::Legend ? LegendTier(levelID) : 1;
    // 80 levels give 4001 and 2500 give 9002. Legend's tiers end at 9, below Mythic's 10001, so
    // codes never fall as levels rise and RankMonitor can compare them as numbers.
    return GetRankIndex(rank) * 1000 + tier;
}

std::string Rank::GetRankTitle(int levelID) {
    const Name rank = GetRankByLevel(levelID);
    const int index = GetRankIndex(rank);
    const std::string key = platform::Format("Ranks/Title/rank{0:02}", index);
    std::string title = platform::Localization::Translate(key, GetRankName(rank));
    if (rank == Name::Legend) {
        const int tier = LegendTier(levelID);
        if (tier >= 2) {
            title += ' ';
            title += TavrinTools::ToRoman(tier);
        }
    }
    return title;
}

engine::Sprite Rank::GetRankSprite(Name rank) {
    const int index = GetRankIndex(rank);
    if (index == 0)
        return {};
    const std::string path = platform::Format("Sprites/ranks/rank_{0:02}", index);
    engine::Sprite sprite = engine::Resources::LoadSprite(path);
    const bool found = !sprite.IsEmpty();
    Tavrin::LogD("Rank", platform::Format("GetRankSprite: rank={0}, path={1}, found={2}", GetRankName(rank),
                                          path, found ? "True" : "False"));
    if (!found)
        Tavrin::LogD("Rank", "Rank sprite not found at path: " + path);
    return sprite;
}

std::array<int, 2> Rank::GetRankRange(int levelID) {
    if (GetRankByLevel(levelID) == Name::Legend) {
        // For 2500 the base is 1000, giving 2000 to 2999.
        const int base = (levelID - static_cast<int>(Name::Legend)) / LEGEND_TIER_LEVELS * LEGEND_TIER_LEVELS;
        return {base + 1000, base + 1999};
    }
    // 80 gives 75 to 139. The last rank has no successor, so Mythic, like counts below 1, falls
    // through to the final return.
    for (std::size_t k = 0; k + 1 < kRanks.size(); ++k) {
        const int from = static_cast<int>(kRanks[k]);
        const int to = static_cast<int>(kRanks[k + 1]);
        if (from <= levelID && levelID < to)
            return {from, to - 1};
    }
    return {1000, 10000};
}
