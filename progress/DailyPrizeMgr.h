// The daily gem prize. For now the claim streak that the achievements measure; the claim, the prize card
// and the wheel come with the daily prize itself.
#pragma once

class DailyPrizeMgr {
  public:
    DailyPrizeMgr() = delete;

    static constexpr const char* SP_CURRENT_STREAK = "sp6";  // 1 to 7; 0 or absent before the first claim.
    static constexpr int MAX_STREAK = 7;

    static int GetCurrentStreak();  // "sp6", default 0.
};
