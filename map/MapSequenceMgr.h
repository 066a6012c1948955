// Which of the fifteen map layouts each page of the level map shows. The sequence is searched once, from
// the layouts that may follow one another, so that neighbouring pages join up and the temple layout (12)
// stands at map 12 and at the maps of the rank milestones only. Built on first use; constant afterwards.
#pragma once

#include <array>
#include <map>
#include <utility>
#include <vector>

class MapSequenceMgr {
  public:
    MapSequenceMgr() = delete;

    static constexpr int LAYOUT_COUNT = 15;
    static constexpr int TEMPLE_LAYOUT = 12;
    static constexpr int MAX_MAP_ID = 286;  // The maps the search covers; later maps follow without it.

    // For each layout number 0 to 15, the layouts that may follow it, in order of preference.
    static const std::array<std::vector<int>, LAYOUT_COUNT + 1> NextAllowed;
    // The level milestones whose maps show the temple.
    static constexpr std::array<int, 11> RankThresholds = {700,  1000, 2000, 3000, 4000, 5000,
                                                           6000, 7000, 8000, 9000, 10000};

    // The 0-based layout index of a map: 0 for 0 and below; past 286 continued without search.
    static int GetBaseMapIndex(int mapID);
    // The first follower of prev that is not the temple (the first follower when all are); 1 when none.
    static int PickNextWithoutTemple(int prev);
    static bool IsTransitionValid(int from, int to);

    // The layout number of each map 1 to 286, in map order (index 0 is map 1).
    static const std::vector<int>& SequenceByMapId();

    // The steps of the construction, public for their tests.
    using Key = std::pair<int, int>;  // (position, previous layout).
    // Map -> fixed layout: maps 1 to 15 show their own layout, the milestone maps the temple.
    static std::map<int, int> BuildFixedLayouts(int maxMapId);
    // Depth-first search from position with the layout before it; records the choice made at each pair.
    static bool Solve(int position, int prevLayout, int maxMapId, const std::map<int, int>& fixed,
                      std::map<Key, bool>& memo, std::map<Key, int>& choices);
    static Key GetKey(int position, int prevLayout) { return {position, prevLayout}; }
    // The whole sequence for maps 1 to 286; layouts 1 to 15 repeated when the search fails.
    static std::vector<int> BuildSequence();
};
