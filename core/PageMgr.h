// How many map levels exist (growing by 100 a calendar month, 8000 to 10000) and their pages and sections.
#pragma once

class PageMgr {
  public:
    static constexpr int MAX_LEVELS_IN_PAGE = 25;
    static constexpr int MAX_LEVELS_IN_MAP = 35;  // Levels of one map section.
    static constexpr const char* SP_CURRENT_PAGE = "sp24a";

    // The number of map levels, computed once from the server-zone month and kept for the run.
    static int GetTotalLevels();
    // 2100 + 100 x the month position of the server-zone month; 0 when the date cannot be placed.
    static int GetTotalLevelsByDate();
    static int GetTotalMaps();                         // Map sections, rounded up.
    static int GetLastPage();                          // Pages, rounded up.
    static void SetCurrentPage(int currentPage);       // Stored only from 1 to the last page.
    static int GetLegacyMapPageToSync();               // The page of the highest unlocked map level.
    static void RecalculateTotalLevelsForMigration();  // Forgets the cached number (start-up migration).

    static void ResetForTest();  // A fresh launch in the same process: what the run kept is forgotten.

  private:
    static inline int totalLevels = 0;  // 0 while not computed.
};
