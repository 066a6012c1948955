// The daily score booster, a fraction of the score added to a won level: not in use, always 0.
#pragma once

class DailyScoreBoosterMgr {
  public:
    static float GetActiveBooster() { return 0.0f; }
};
