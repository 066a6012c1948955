// The daily gem prize's claim state: the last claim, the claim streak, the seven-day card and the extra
// spin its seventh claim earns. Progress data, kept in the preference store; a player reset leaves it.
// "Today" is the UTC date of the server-zone clock, or of the device's UTC time while that clock is unset.
#pragma once

#include <cstdint>

#include "engine/Event.h"

class DailyPrizeMgr {
  public:
    DailyPrizeMgr() = delete;

    static constexpr const char* TAG = "kvx.sDP";
    static constexpr const char* SP_LAST_COLLECTED = "sp5";  // Unix ms of the last claim; 0 = never.
    static constexpr const char* SP_CURRENT_STREAK = "sp6";  // 1 to 7; 0 or absent before the first claim.
    static constexpr const char* SP_PRIZE_COUNTER = "kvx.sDP_003";         // Claims on the card, 0 to 6.
    static constexpr const char* SP_EXTRA_SPIN_AVAILABLE = "kvx.sDP_004";  // Deleted, never stored false.
    static constexpr int MAX_STREAK = 7;

    // Raised after each claim.
    static inline engine::Event<> PrizeCollectedEvent{"DailyPrizeMgr.PrizeCollectedEvent"};

    // The last claim's date is today's. Dates are compared, so a claim stamped on a later date allows one.
    static bool HasClaimedToday();
    // Claims today's prize (nothing when claimed already) and saves the claim at once, so a claim made
    // when a spin starts survives the app being killed before the wheel stops.
    static void PrizeCollected();
    // The stored flag while today is claimed; otherwise the flag is deleted: an unused extra spin ends
    // with its day.
    static bool HasExtraSpinAvailable();
    static void ConsumeExtraSpin();  // Deletes the flag and saves.

    static int GetPrizeCounter();   // Default 0.
    static int GetCurrentStreak();  // Default 0.

    // Steps of a claim; none of them saves.
    static void AdvanceStreakDay();  // 1 to 6 grows by one, anything else starts again at 1.
    static void ExtendStreak();
    static void InitStreak();
    static void UpdatePrizeCounterOnClaim();  // The seventh claim of a card empties it and earns the spin.

    // The card day the menu button shows, 1 to 7.
    static int GetPrizeIndexForDisplay(bool hasClaimedToday);

    static std::int64_t GetTodayMillis();    // The server-zone time, else the device's UTC time.
    static int ToDate(std::int64_t millis);  // UTC yyyyMMdd.
};
