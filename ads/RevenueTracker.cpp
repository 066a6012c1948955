// The ad-revenue book: the first server time seen.
#include "ads/RevenueTracker.h"

#include "core/TavrinPrefs.h"

void RevenueTracker::EnsureInitialized() {
    if (s_initialized)
        return;
    s_initialized = true;
    // The rest of the set-up (analytics subscriptions, eCPM configuration, the waiting queue) comes with
    // the revenue booking itself.
}

void RevenueTracker::MarkFirstSeenServerTimeIfNeeded(std::int64_t serverTimeMillis) {
    EnsureInitialized();
    if (serverTimeMillis <= 0 || TavrinPrefs::GetLong(SP_FIRST_SEEN_SERVER_MS, 0) > 0)
        return;
    TavrinPrefs::SetLong(SP_FIRST_SEEN_SERVER_MS, serverTimeMillis, false);
    TavrinPrefs::DeleteKey(SP_IS_NEW_USER);
    TavrinPrefs::DeleteKey(SP_DAYS_SOURCE);
    TavrinPrefs::Save();
}

bool RevenueTracker::MigrateLegacyRevenueScoreIfNeeded() {
    return false;  // The lifetime-value totals are not kept yet; the old score stays where it is.
}
