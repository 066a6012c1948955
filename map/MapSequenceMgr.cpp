// The layout sequence: fixed positions, the memoised search and the lookups.
#include "map/MapSequenceMgr.h"

#include <algorithm>

// Holds the table of allowed followers and derives the layout sequence from it with a memoised
// search. BuildFixedLayouts pins some maps, Solve fills the rest and records its choice for each
// position and previous layout, and BuildSequence follows those choices from map 1.
// SequenceByMapId keeps the result in a function-local static, so the search runs once.
// GetBaseMapIndex reads that result and, past its end, steps on with PickNextWithoutTemple.
const std::array<std::vector<int>, MapSequenceMgr::LAYOUT_COUNT + 1> MapSequenceMgr::NextAllowed = {{
    {},           // 0
    {2},          // 1
    {3, 8},       // 2
    {4},          // 3
    {5, 10, 15},  // 4
    {6, 11},      // 5
    {7, 13},      // 6
    {8, 3},       // 7
    {9, 2, 14},   // 8
    {10, 5, 15},  // 9
    {11, 6},      // 10
    {12, 4},      // 11
    {13, 7},      // 12
    {14, 2, 9},   // 13
    {15, 5, 10},  // 14
    {3, 8},       // 15
}};

const std::vector<int>& MapSequenceMgr::SequenceByMapId() {
    static const std::vector<int> sequence = BuildSequence();
    return sequence;
}

int MapSequenceMgr::GetBaseMapIndex(int mapID) {
    if (mapID <= 0)
        return 0;
    const std::vector<int>& sequence = SequenceByMapId();
    if (mapID <= MAX_MAP_ID)
        return sequence[static_cast<std::size_t>(mapID - 1)] - 1;
    // Each call walks on from map 286, so map 290 takes four steps. When the search has succeeded,
    // map 286 is a temple, and map 287 gets layout 13, index 12.
    int layout = sequence.back();
    for (int map = MAX_MAP_ID + 1; map <= mapID; ++map)
        layout = PickNextWithoutTemple(layout);
    return layout - 1;
}

int MapSequenceMgr::PickNextWithoutTemple(int prev) {
    if (prev < 0 || prev > LAYOUT_COUNT || NextAllowed[static_cast<std::size_t>(prev)].empty())
        return 1;
    const std::vector<int>& next = NextAllowed[static_cast<std::size_t>(prev)];
    // For prev 11 the row is {12, 4}: the temple is passed over and 4 returned.
    const auto it = std::find_if(next.begin(), next.end(), [](int l) { return l != TEMPLE_LAYOUT; });
    return it != next.end() ? *it : next.front();
}

bool MapSequenceMgr::IsTransitionValid(int from, int to) {
    if (from < 0 || from > LAYOUT_COUNT)
        return false;
    const std::vector<int>& next = NextAllowed[static_cast<std::size_t>(from)];
    return std::find(next.begin(), next.end(), to) != next.end();
}

std::map<int, int> MapSequenceMgr::BuildFixedLayouts(int maxMapId) {
    std::map<int, int> fixed;
    for (int map = 1; map <= LAYOUT_COUNT && map <= maxMapId; ++map)
        fixed[map] = map;
    for (const int threshold : RankThresholds) {
        // Threshold 700 gives 719 / 35 = map 20, and 10000 gives 10019 / 35 = map 286, the last
        // one searched.
        const int a = threshold + 19;
        if (a > 34 && a / 35 <= maxMapId)
            fixed[a / 35] = TEMPLE_LAYOUT;
    }
    return fixed;
}

// True when every map from position on can be filled after prevLayout. Failures are memoised as
// well as successes, so a dead end is explored once. The recursion goes one call deeper for each
// map.
bool MapSequenceMgr::Solve(int position, int prevLayout, int maxMapId, const std::map<int, int>& fixed,
                           std::map<Key, bool>& memo, std::map<Key, int>& choices) {
    const Key key = GetKey(position, prevLayout);
    if (const auto found = memo.find(key); found != memo.end())
        return found->second;
    if (position > maxMapId)
        return memo[key] = true;
    std::vector<int> candidates;
    if (const auto f = fixed.find(position); f != fixed.end()) {
        // A pinned map has one candidate, which must still be an allowed follower. Only row 11
        // lists the temple, so the map before a pinned temple has to show layout 11, or the search
        // backs up.
        candidates.push_back(f->second);
    } else if (prevLayout >= 0 && prevLayout <= LAYOUT_COUNT) {
        for (const int l : NextAllowed[static_cast<std::size_t>(prevLayout)]) {
            if (l != TEMPLE_LAYOUT)
                candidates.push_back(l);
        }
    }
    for (const int c : candidates) {
        if (IsTransitionValid(prevLayout, c) && Solve(position + 1, c, maxMapId, fixed, memo, choices)) {
            choices[key] = c;
            return memo[key] = true;
        }
    }
    return memo[key] = false;
}

std::vector<int> MapSequenceMgr::BuildSequence() {
    const std::map<int, int> fixed = BuildFixedLayouts(MAX_MAP_ID);
    std::map<Key, bool> memo;
    std::map<Key, int> choices;
    std::vector<int> sequence;
    sequence.reserve(MAX_MAP_ID);
    if (Solve(2, 1, MAX_MAP_ID, fixed, memo, choices)) {
        sequence.push_back(1);
        // The key uses the layout just pushed, the same pair Solve succeeded with, so at() finds
        // an entry.
        for (int map = 2; map <= MAX_MAP_ID; ++map)
            sequence.push_back(choices.at(GetKey(map, sequence.back())));
    } else {
        for (int i = 0; i < MAX_MAP_ID; ++i)
            sequence.push_back(i % LAYOUT_COUNT + 1);
    }
    return sequence;
}
