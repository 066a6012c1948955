// The layout sequence: the temple at the milestone maps only, the start the layout table gives, the maps
// past the searched range, and the lookups it is built from.
#include <gtest/gtest.h>

#include <vector>

#include "map/MapSequenceMgr.h"

namespace {

int LayoutOf(int mapID) {
    return MapSequenceMgr::GetBaseMapIndex(mapID) + 1;
}

TEST(MapSequence, TempleStandsAtMapTwelveAndTheElevenMilestoneMapsOnly) {
    const std::vector<int> temples = {12, 20, 29, 57, 86, 114, 143, 171, 200, 229, 257, 286};
    std::vector<int> found;
    for (int map = 1; map <= 286; ++map) {
        if (LayoutOf(map) == 12)
            found.push_back(map);
    }
    EXPECT_EQ(found, temples);
}

TEST(MapSequence, FirstSixtyMapsFollowTheTable) {
    const std::vector<int> expected = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                       3,  4,  5,  11, 12, 13, 14, 5,  6,  13, 14, 5,  11, 12, 13,
                                       14, 15, 3,  4,  5,  6,  7,  8,  9,  10, 11, 4,  5,  6,  7,
                                       8,  9,  10, 11, 4,  5,  6,  13, 14, 5,  11, 12, 13, 14, 15};
    for (int map = 1; map <= 60; ++map) {
        SCOPED_TRACE(map);
        EXPECT_EQ(LayoutOf(map), expected[static_cast<std::size_t>(map - 1)]);
    }
}

TEST(MapSequence, WholeSequenceJoinsUpAndKeepsLayoutsOneAndTwoAtTheStart) {
    const std::vector<int>& sequence = MapSequenceMgr::SequenceByMapId();
    ASSERT_EQ(sequence.size(), 286u);
    for (std::size_t i = 1; i < sequence.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_TRUE(MapSequenceMgr::IsTransitionValid(sequence[i - 1], sequence[i]));
        if (i >= 2) {
            EXPECT_NE(sequence[i], 1);
            EXPECT_NE(sequence[i], 2);
        }
    }
}

TEST(MapSequence, IndexByMapIdTable) {
    const struct {
        int mapID;
        int index;
    } cases[] = {
        {-5, 0},   {0, 0},    {1, 0},    {2, 1},
        {12, 11},  {16, 2},   {286, 11}, {287, 12},  // 13, 14 and 15 continue from the temple without search.
        {288, 13}, {289, 14}, {290, 2},              // 15 -> 3.
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mapID);
        EXPECT_EQ(MapSequenceMgr::GetBaseMapIndex(c.mapID), c.index);
    }
    // Far past the built range every map still has a layout, never the temple.
    for (int map = 287; map <= 400; ++map)
        EXPECT_NE(LayoutOf(map), 12) << map;
}

TEST(MapSequence, PickNextWithoutTempleAndTransitions) {
    const struct {
        int prev;
        int next;
    } picks[] = {{0, 1}, {1, 2}, {4, 5}, {11, 4}, {12, 13}, {15, 3}, {-1, 1}, {16, 1}};
    for (const auto& p : picks)
        EXPECT_EQ(MapSequenceMgr::PickNextWithoutTemple(p.prev), p.next) << p.prev;

    const struct {
        int from, to;
        bool valid;
    } transitions[] = {{11, 12, true}, {10, 12, false}, {1, 2, true},   {1, 3, false},  {8, 14, true},
                       {0, 1, false},  {15, 8, true},   {-1, 2, false}, {16, 2, false}, {12, 7, true}};
    for (const auto& t : transitions)
        EXPECT_EQ(MapSequenceMgr::IsTransitionValid(t.from, t.to), t.valid) << t.from << "->" << t.to;
    // Only layout 11 leads to the temple.
    for (int from = 0; from <= 15; ++from)
        EXPECT_EQ(MapSequenceMgr::IsTransitionValid(from, 12), from == 11) << from;
}

TEST(MapSequence, FixedLayoutsAndAFailedSearch) {
    const auto fixed = MapSequenceMgr::BuildFixedLayouts(286);
    EXPECT_EQ(fixed.size(), 15u + 11u);
    EXPECT_EQ(fixed.at(20), 12);
    EXPECT_EQ(fixed.at(286), 12);
    EXPECT_EQ(MapSequenceMgr::BuildFixedLayouts(285).count(286), 0u);

    // A fixed layout that cannot be reached makes the search fail rather than break the rule.
    std::map<int, int> impossible = {{2, 3}};
    std::map<MapSequenceMgr::Key, bool> memo;
    std::map<MapSequenceMgr::Key, int> choices;
    EXPECT_FALSE(MapSequenceMgr::Solve(2, 1, 10, impossible, memo, choices));
    EXPECT_TRUE(choices.empty());
}

}  // namespace
