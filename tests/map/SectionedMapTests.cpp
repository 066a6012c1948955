// The sectioned map's stored last level started: kept only for an unlocked level below the total, read
// back with its default of 1.
#include <gtest/gtest.h>

#include "core/PageMgr.h"
#include "core/TavrinPrefs.h"
#include "map/MapMgr.h"
#include "progress/UserMgr.h"

namespace {

TEST(SectionedMapLastLevel, DefaultsToOne) {
    EXPECT_EQ(MapMgr::GetLastLevelStarted(), 1);
}

TEST(SectionedMapLastLevel, KeepsOnlyAnUnlockedLevelBelowTheTotal) {
    const int total = PageMgr::GetTotalLevels();
    UserMgr::SetMaxLevelUnlocked(total);
    struct Case {
        int level;
        int expected;
    };
    const Case cases[] = {{0, 1}, {-4, 1}, {57, 57}, {total, 57}, {total - 1, total - 1}};
    for (const Case& c : cases) {
        MapMgr::SetLastLevelStarted(c.level, 900);
        EXPECT_EQ(MapMgr::GetLastLevelStarted(), c.expected) << c.level;
    }
}

TEST(SectionedMapLastLevel, ALockedLevelIsNotStored) {
    UserMgr::SetMaxLevelUnlocked(20);
    MapMgr::SetLastLevelStarted(21, 0);
    EXPECT_EQ(MapMgr::GetLastLevelStarted(), 1);
    MapMgr::SetLastLevelStarted(20, 0);
    EXPECT_EQ(TavrinPrefs::GetInt(MapMgr::SP_LAST_LEVEL_STARTED, -1), 20);
}

}  // namespace
