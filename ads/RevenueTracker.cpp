// The ad-revenue book: the first server time seen.
#include "ads/RevenueTracker.h"

#include "core/RunState.h"
#include "core/TavrinPrefs.h"
#include "platform/CivilTime.h"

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

void RevenueTracker::ResolveNewUserFromAccountCreationDate(int creationDateYYYYMMDD) {
    EnsureInitialized();
    if (creationDateYYYYMMDD <= 0)
        return;
    const int year = creationDateYYYYMMDD / 10000;
    const int month = creationDateYYYYMMDD / 100 % 100;
    const int day = creationDateYYYYMMDD % 100;
    if (!platform::CivilTime::IsValidDate(year, month, day))
        return;
    const std::int64_t creationMs = platform::CivilTime{year, month, day}.ToUnixMs();
    TavrinPrefs::SetLong(SP_ACCOUNT_CREATION_MS, creationMs, false);
    const std::int64_t firstSeen = TavrinPrefs::GetLong(SP_FIRST_SEEN_SERVER_MS, 0);
    if (firstSeen > 0) {
        if (firstSeen - creationMs > 86400000) {
            TavrinPrefs::SetBool(SP_IS_NEW_USER, false, false);
            TavrinPrefs::SetString(SP_DAYS_SOURCE, "account_creation", false);
        } else {
            TavrinPrefs::DeleteKey(SP_IS_NEW_USER);
            TavrinPrefs::DeleteKey(SP_DAYS_SOURCE);
        }
    }
    TavrinPrefs::Save();
}

bool RevenueTracker::MigrateLegacyRevenueScoreIfNeeded() {
    return false;  // The lifetime-value totals are not kept yet; the old score stays where it is.
}

std::int64_t RevenueTracker::TrackImpression(const std::string& /*adNetwork*/, AdFormat /*format*/,
                                             bool /*isFullscreen*/, const std::string& /*countryCode*/) {
    EnsureInitialized();
    return ++s_lastImpressionId;
}

void RevenueTracker::CloseFullscreenImpression(const std::string& /*adNetwork*/, AdFormat /*format*/,
                                               std::int64_t /*impressionId*/) {
    EnsureInitialized();
}

void RevenueTracker::TrackPaidMicros(const std::string& /*adNetwork*/, AdFormat /*format*/,
                                     std::int64_t /*paidMicros*/, const std::string& /*currencyCode*/,
                                     std::int64_t /*impressionId*/) {
    EnsureInitialized();
}

void RevenueTracker::TrackPaidUsd(const std::string& /*adNetwork*/, AdFormat /*format*/, double /*paidUsd*/,
                                  std::int64_t /*impressionId*/) {
    EnsureInitialized();
}

void RevenueTracker::ResetForTest() {
    s_initialized = false;
    s_lastImpressionId = 0;
}

namespace {
const bool kRunStateRegistered = RunState::Register(&RevenueTracker::ResetForTest);
}  // namespace
