// The ad-revenue book: books what each ad impression earns in US dollars (a banner at once with a modelled
// value, a full-screen ad with what the network reports as paid, or the modelled value when nothing was paid
// by its close or five minutes on), keeps the lifetime totals in micro-dollars and reports them in "tvr_ltv"
// events once the unreported amount reaches a threshold, in events of at most 5 USD. Events made before the
// analytics front is ready wait in a stored queue. Static; main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class RevenueTracker {
  public:
    enum class AdFormat { Banner = 0, Interstitial = 1, Rewarded = 2 };

    // One ad impression, in memory only.
    struct ImpressionState {
        std::int64_t Id = 0;
        std::string AdNetwork;
        AdFormat Format = AdFormat::Banner;
        std::string CountryTier;
        bool IsFullscreen = false;
        bool IsClosed = false;
        double FallbackUsd = 0.0;
        bool HasAccountedRevenue = false;
        double AccountedUsd = 0.0;
        std::int64_t CreatedAtUtc = 0;  // Unix milliseconds.
    };

    // US dollars per thousand impressions.
    struct EcpmValues {
        double banner = 0.0;
        double interstitial = 0.0;
        double rewarded = 0.0;
    };
    // Keys compare without regard to letter case; the order is the configuration's own.
    struct EcpmPlatform {
        std::vector<std::pair<std::string, EcpmValues>> countries;
        const EcpmValues* Find(const std::string& tier) const;
    };
    struct EcpmConfig {
        int version = 1;
        std::string currency = "USD";
        double usd_to_eur = 0.92;  // Euros per US dollar.
        std::vector<std::pair<std::string, EcpmPlatform>> platforms;
        const EcpmPlatform* Find(const std::string& platform) const;
        static EcpmConfig BuildDefault();
    };

    // One "tvr_ltv" event waiting for the analytics front.
    struct PendingRevenueDispatch {
        std::int64_t valueMicrosUsd = 0;
        std::string source;
        std::string adNetwork;
        std::string countryTier;
        std::string format;
        std::string productId;
    };

    static constexpr const char* SP_LTV_ADS_USD_MICROS = "ltv_ads_usd_micros";
    static constexpr const char* SP_LTV_TOTAL_USD_MICROS = "ltv_total_usd_micros";
    static constexpr const char* SP_LTV_PENDING_EVT_USD_MICROS = "ltv_ads_pending_evt_usd_micros";
    static constexpr const char* SP_LTV_PENDING_DISPATCHES_JSON = "ltv_pending_dispatches_json";
    static constexpr const char* SP_FIRST_SEEN_SERVER_MS = "ltv_first_seen_server_ms";
    static constexpr const char* SP_ACCOUNT_CREATION_MS = "ltv_account_creation_ms";
    static constexpr const char* SP_USD_FIRST_SEEN_TS = "ltv_usd_first_seen_ts";
    static constexpr const char* SP_IS_NEW_USER = "ltv_is_new_user";
    static constexpr const char* SP_DAYS_SOURCE = "ltv_days_source";
    static constexpr const char* SP_ADS_REV_USD_MIGRATED = "ads_rev_usd_migrated";
    static constexpr const char* SP_ADS_REV_USD_MICROS = "ads_rev_usd_micros";
    static constexpr const char* SP_LEGACY_SCORE = "spus_0324";
    static constexpr const char* EVENT_LTV = "tvr_ltv";
    static constexpr std::int64_t MAX_CHUNK_MICROS = 5000000;
    static constexpr std::int64_t DEFAULT_THRESHOLD_MICROS = 100000;
    // Outside figures above this (a paid value, an eCPM figure per impression, a threshold) are taken as
    // this: no single ad earns a hundred dollars, and a wild remote or SDK value must neither flood the
    // book nor send more than twenty events at once.
    static constexpr double MAX_AMOUNT_USD = 100.0;

    // The providers' calls. TrackImpression returns the impression's id; a banner is booked at once.
    static std::int64_t TrackImpression(const std::string& adNetwork, AdFormat format, bool isFullscreen,
                                        const std::string& countryCode);
    static void CloseFullscreenImpression(const std::string& adNetwork, AdFormat format,
                                          std::int64_t impressionId);
    // Paid reports; values of 0 or less and values that are not finite numbers are ignored.
    static void TrackPaidMicros(const std::string& adNetwork, AdFormat format, std::int64_t paidMicros,
                                const std::string& currencyCode, std::int64_t impressionId);
    static void TrackPaidUsd(const std::string& adNetwork, AdFormat format, double paidUsd,
                             std::int64_t impressionId);

    // Called by Tavrin::SetServerTime with every server time it stores: the first one above 0 becomes the
    // installation's first-seen server time, and the player counts as new again.
    static void MarkFirstSeenServerTimeIfNeeded(std::int64_t serverTimeMillis);
    // Called by UserMgr::SetCreationYearMonth with each creation date it stores (yyyyMMdd): an account
    // created more than a day before the first-seen server time is not a new user.
    static void ResolveNewUserFromAccountCreationDate(int creationDateYYYYMMDD);

    // The previous version's ad-revenue score into the lifetime-value keys, once; true when a legacy score
    // was found or the ad total grew. A failure is reported and the import runs again at the next call.
    static bool MigrateLegacyRevenueScoreIfNeeded();

    // Helpers with the rules of the book, public for their tests.
    static std::string GetCountryTier(const std::string& countryCode);  // Blank: the device's region.
    static double GetFallbackUsd(AdFormat format, const std::string& tier);
    static std::string FormatName(AdFormat format);  // "Banner", "Interstitial", "Rewarded".
    static std::int64_t GetThresholdMicros();
    static EcpmConfig ParseConfig(const std::string& json);  // Throws on a text that is not the format.
    static const EcpmConfig& CurrentConfigForTest() { return s_config; }
    static std::vector<PendingRevenueDispatch> LoadQueueForTest() { return LoadQueue(); }
    static std::size_t ImpressionCountForTest() { return s_impressions.size(); }

    static void ResetForTest();  // A fresh launch in the same process: what the run kept is forgotten.

  private:
    static void EnsureInitialized();
    static void RefreshConfig();
    static void ReportAccumulatedIfNeeded();
    static ImpressionState* FindImpression(const std::string& adNetwork, AdFormat format, std::int64_t id);
    static void BookOnImpression(ImpressionState& impression, double finalUsd, const std::string& source);
    static void CleanUp();
    static void TrackPaid(const std::string& adNetwork, AdFormat format, double value,
                          const std::string& currency, std::int64_t impressionId);
    static void BookAdRevenue(double usd, const std::string& source, const std::string& adNetwork,
                              const std::string& tier, AdFormat format);
    static void SendInChunks(std::int64_t totalMicros, const std::string& source,
                             const std::string& adNetwork, const std::string& tier, AdFormat format);
    static void FlushQueue();
    static void SendEvent(std::int64_t valueMicros, const std::string& source, const std::string& adNetwork,
                          const std::string& tier, AdFormat format);
    static std::vector<PendingRevenueDispatch> LoadQueue();
    static void StoreQueue(const std::vector<PendingRevenueDispatch>& queue);
    static std::int64_t CountStartMs();
    static int DaysSinceFirstSeen();
    static std::string DaysSource();
    static std::int64_t CreationDateStartMs();
    static void StoreLong(const char* key, std::int64_t value);

    static inline std::vector<ImpressionState> s_impressions;
    static inline std::int64_t s_nextImpressionId = 1;
    static inline bool s_initialized = false;
    static inline EcpmConfig s_config = EcpmConfig::BuildDefault();
};
