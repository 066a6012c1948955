// The ad-revenue book behind the lifetime-value reports. Only the first server time seen and the account's
// age stand so far.
#pragma once

#include <cstdint>
#include <string>

class RevenueTracker {
  public:
    enum class AdFormat { Banner = 0, Interstitial = 1, Rewarded = 2 };

    // The providers' calls. TrackImpression returns the impression's id (above 0). Until the booking itself
    // is kept, the paid reports and closings book nothing.
    static std::int64_t TrackImpression(const std::string& adNetwork, AdFormat format, bool isFullscreen,
                                        const std::string& countryCode);
    static void CloseFullscreenImpression(const std::string& adNetwork, AdFormat format,
                                          std::int64_t impressionId);
    static void TrackPaidMicros(const std::string& adNetwork, AdFormat format, std::int64_t paidMicros,
                                const std::string& currencyCode, std::int64_t impressionId);
    static void TrackPaidUsd(const std::string& adNetwork, AdFormat format, double paidUsd,
                             std::int64_t impressionId);

    static constexpr const char* SP_FIRST_SEEN_SERVER_MS = "ltv_first_seen_server_ms";
    static constexpr const char* SP_IS_NEW_USER = "ltv_is_new_user";
    static constexpr const char* SP_DAYS_SOURCE = "ltv_days_source";
    static constexpr const char* SP_ACCOUNT_CREATION_MS = "ltv_account_creation_ms";

    // Called by Tavrin::SetServerTime with every server time it stores: the first one above 0 becomes the
    // installation's first-seen server time, and the player counts as new again.
    static void MarkFirstSeenServerTimeIfNeeded(std::int64_t serverTimeMillis);
    // Called by UserMgr::SetCreationYearMonth with each creation date it stores (yyyyMMdd): an account
    // created more than a day before the first-seen server time is not a new user.
    static void ResolveNewUserFromAccountCreationDate(int creationDateYYYYMMDD);

    // The previous version's ad-revenue score into the lifetime-value keys, once; false while the
    // lifetime-value book is not kept.
    static bool MigrateLegacyRevenueScoreIfNeeded();

    static void ResetForTest();  // A fresh launch in the same process: what the run kept is forgotten.

  private:
    static void EnsureInitialized();  // The one-time set-up of a run.

    static inline bool s_initialized = false;
    static inline std::int64_t s_lastImpressionId = 0;
};
