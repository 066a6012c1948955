// The ad-revenue book: impressions, bookings, the "tvr_ltv" events and their queue, the day count and the
// previous version's score.
#include "ads/RevenueTracker.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "ads/FirebaseMgr.h"
#include "core/RunState.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "platform/AndroidBridge.h"
#include "platform/CivilTime.h"
#include "platform/Clock.h"
#include "platform/Culture.h"
#include "progress/UserMgr.h"

namespace {

// Books what ads earn in whole micro-dollars and turns it into analytics events. TrackImpression
// books a modeled amount at once for an ad that is not full-screen; a full-screen one waits for
// its payment, its close or its expiry. A payment that finds its impression corrects the earlier
// amount by the difference. Bookings change the stored totals and a pending sum, and once that sum
// reaches the threshold SendInChunks hands it to SendEvent, which sends it or queues it until
// Firebase is ready. The impressions and configuration are static state; totals, pending sum and
// queue live in TavrinPrefs.
constexpr const char* kPlatformKey = "android";
constexpr const char* kRowTier = "ROW";
// The age at which CleanUp drops an impression, 300,000 ms; one that has no revenue yet is booked
// at its fallback then.
constexpr std::int64_t kImpressionLifetimeMs = 5LL * 60 * 1000;
constexpr std::int64_t kMsPerDay = 86400000;
// Euros for one dollar, used when the configuration gives no usable rate.
constexpr double kDefaultUsdToEur = 0.92;
// Legacy scores and stored totals are bounded far below what 64 bits hold, so sums never wrap.
constexpr double kMaxLegacyUsd = 1.0e9;

// The owner under which the set-up subscribes to the analytics front, so a second set-up replaces it.
const int kSubscriptionOwner = 0;

std::string Trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return "";
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string Upper(std::string text) {
    // The cast to unsigned char is needed: toupper is undefined for negative values, and bytes
    // above 127 may be negative in a char. Lower does the same.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && Lower(a) == Lower(b);
}

// Blank text counts as missing, but other text is returned with its outer spaces, so callers that
// want it trimmed do that first.
std::string OrDefault(const std::string& text, const char* fallback) {
    return Trim(text).empty() ? fallback : text;
}

// Additions that stop at the ends of the 64-bit range instead of wrapping.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    // Two numbers overflow only when they have the same sign, so the sign of b tells which end was
    // passed.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}

// USD to micro-dollars, halves away from zero, within ±limit USD (the caller has refused NaN).
std::int64_t ToMicros(double usd, double limitUsd) {
    // Bounded before the multiplication, because llround gives no defined result for a value that
    // does not fit. For example, 0.00246 USD becomes 2460.
    const double bounded = std::clamp(usd, -limitUsd, limitUsd);
    return std::llround(bounded * 1000000.0);
}

double UsdOf(std::int64_t micros) {
    return static_cast<double>(micros) / 1000000.0;
}

double ReadNumber(const nlohmann::ordered_json& object, const char* name, double fallback) {
    // A missing or null entry gives the fallback, and so does an object argument that is no JSON
    // object, since find then returns end. A text where a number belongs throws, and RefreshConfig
    // catches it.
    const auto it = object.find(name);
    if (it == object.end() || it->is_null())
        return fallback;
    return it->get<double>();
}

// Turns the names written by FormatName back into the enum for queued events; an empty or unknown
// name counts as Rewarded.
RevenueTracker::AdFormat FormatFromName(const std::string& name) {
    const std::string lower = Lower(Trim(name));
    if (lower == "banner")
        return RevenueTracker::AdFormat::Banner;
    if (lower == "interstitial")
        return RevenueTracker::AdFormat::Interstitial;
    return RevenueTracker::AdFormat::Rewarded;
}

}  // namespace

// The first match in configuration order wins, whatever its letter case. The pointer leads into
// the configuration and must not be kept past a RefreshConfig.
const RevenueTracker::EcpmValues* RevenueTracker::EcpmPlatform::Find(const std::string& tier) const {
    for (const auto& [key, values] : countries) {
        if (EqualsIgnoreCase(key, tier))
            return &values;
    }
    return nullptr;
}

const RevenueTracker::EcpmPlatform* RevenueTracker::EcpmConfig::Find(const std::string& platform) const {
    for (const auto& [key, value] : platforms) {
        if (EqualsIgnoreCase(key, platform))
            return &value;
    }
    return nullptr;
}

RevenueTracker::EcpmConfig RevenueTracker::EcpmConfig::BuildDefault() {
    EcpmConfig config;
    // Banner, interstitial and rewarded, in USD per thousand impressions: GetFallbackUsd makes
    // 0.00007 USD of the banner's 0.07.
    const EcpmValues row{0.07, 2.46, 2.45};
    config.platforms.push_back({"android", EcpmPlatform{{{kRowTier, row}}}});
    config.platforms.push_back({"ios", EcpmPlatform{{{kRowTier, row}}}});
    return config;
}

// Malformed JSON, a root that is no object or a field of the wrong type throws; a missing field is
// tolerated. Without a platforms object the list stays empty, which RefreshConfig takes as a
// reason to keep the default.
RevenueTracker::EcpmConfig RevenueTracker::ParseConfig(const std::string& json) {
    const nlohmann::ordered_json root = nlohmann::ordered_json::parse(json);
    if (!root.is_object())
        throw std::invalid_argument("ads_ecpm_fallback is not a JSON object");
    EcpmConfig config;
    config.platforms.clear();
    if (const auto it = root.find("version"); it != root.end() && !it->is_null())
        config.version = it->get<int>();
    if (const auto it = root.find("currency"); it != root.end() && !it->is_null())
        config.currency = it->get<std::string>();
    // A missing rate reads as 0 here, and RefreshConfig puts the default in its place.
    config.usd_to_eur = ReadNumber(root, "usd_to_eur", 0.0);
    if (const auto platforms = root.find("platforms"); platforms != root.end() && platforms->is_object()) {
        for (const auto& [platformKey, platformValue] : platforms->items()) {
            EcpmPlatform platform;
            // A platform without a countries object is still added, with no rows; GetFallbackUsd
            // then looks for a ROW row elsewhere.
            if (const auto countries = platformValue.find("countries");
                countries != platformValue.end() && countries->is_object()) {
                for (const auto& [tier, row] : countries->items()) {
                    platform.countries.push_back({tier, EcpmValues{ReadNumber(row, "banner", 0.0),
                                                                   ReadNumber(row, "interstitial", 0.0),
                                                                   ReadNumber(row, "rewarded", 0.0)}});
                }
            }
            config.platforms.push_back({platformKey, std::move(platform)});
        }
    }
    return config;
}

void RevenueTracker::EnsureInitialized() {
    if (s_initialized)
        return;
    // Set before the work, so a call that comes back here during the set-up returns at once.
    s_initialized = true;
    FirebaseMgr::OnFirebaseReady.RemoveOwner(&kSubscriptionOwner);
    FirebaseMgr::OnRemoteConfigActivated.RemoveOwner(&kSubscriptionOwner);
    FirebaseMgr::OnFirebaseReady.Add(
        [] {
            // The queue holds amounts taken out of the pending sum earlier, so they go out before
            // what has gathered since.
            FlushQueue();
            ReportAccumulatedIfNeeded();
            TavrinPrefs::Save();
        },
        &kSubscriptionOwner);
    FirebaseMgr::OnRemoteConfigActivated.Add(
        [] {
            RefreshConfig();
            // The threshold is a remote value too: a lower one may make a pending sum due although
            // no new revenue has come in.
            ReportAccumulatedIfNeeded();
            TavrinPrefs::Save();
        },
        &kSubscriptionOwner);
    RefreshConfig();
    FlushQueue();
    ReportAccumulatedIfNeeded();
}

void RevenueTracker::RefreshConfig() {
    EcpmConfig chosen = EcpmConfig::BuildDefault();
    try {
        const std::string text =
            FirebaseMgr::GetRemoteConfigValue(FirebaseMgr::RemoteConfigKeys::AdsEcpmFallback);
        if (!Trim(text).empty()) {
            EcpmConfig parsed = ParseConfig(text);
            // A text that parses but names no platform would leave nothing to price an impression
            // with, so the default stays.
            if (!parsed.platforms.empty()) {
                // Written as a negation so that NaN, which fails any comparison, is replaced
                // together with 0 and negative rates.
                if (!(parsed.usd_to_eur > 0.0) || !std::isfinite(parsed.usd_to_eur))
                    parsed.usd_to_eur = kDefaultUsdToEur;
                chosen = std::move(parsed);
            }
        }
    } catch (...) {
        Tavrin::HandleException(std::current_exception());
        chosen = EcpmConfig::BuildDefault();
    }
    s_config = std::move(chosen);
    FlushQueue();
}

// Takes the first two letters in upper case: "us-ca" gives "US", while "de" and the single letter
// "u" give "ROW". A blank code is replaced by the device's region, and "ROW" is the answer when
// that is blank too.
std::string RevenueTracker::GetCountryTier(const std::string& countryCode) {
    std::string code = Trim(countryCode);
    if (code.empty())
        code = Trim(platform::AndroidBridge::Region().value_or(""));
    if (code.empty())
        return kRowTier;
    code = Upper(code);
    if (code.size() < 2)
        return kRowTier;
    code = code.substr(0, 2);
    for (const char* tier : {"US", "JP", "KR", "TW", "RU", "BR"}) {
        if (code == tier)
            return code;
    }
    return kRowTier;
}

// Tries the platform's own row for the tier, then its ROW row, then the first ROW row of any
// platform, and returns 0 when there is none. With the default configuration a "BR" interstitial
// finds only ROW, so 2.46 per thousand makes 0.00246 USD.
double RevenueTracker::GetFallbackUsd(AdFormat format, const std::string& tier) {
    const EcpmValues* row = nullptr;
    if (const EcpmPlatform* own = s_config.Find(kPlatformKey)) {
        row = own->Find(tier);
        if (row == nullptr)
            row = own->Find(kRowTier);
    }
    for (std::size_t i = 0; row == nullptr && i < s_config.platforms.size(); ++i)
        row = s_config.platforms[i].second.Find(kRowTier);
    if (row == nullptr)
        return 0.0;
    const double figure = format == AdFormat::Banner         ? row->banner
                          : format == AdFormat::Interstitial ? row->interstitial
                                                             : row->rewarded;
    if (!std::isfinite(figure) || figure <= 0.0)
        return 0.0;
    return std::min(figure / 1000.0, MAX_AMOUNT_USD);
}

std::string RevenueTracker::FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "Banner";
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Rewarded:
            return "Rewarded";
    }
    // Reached only by a value that is none of the three enumerators; the compiler cannot rule that
    // out.
    return "Rewarded";
}

std::int64_t RevenueTracker::GetThresholdMicros() {
    const double usd =
        FirebaseMgr::GetRemoteConfigValue(FirebaseMgr::RemoteConfigKeys::AdsLtvEventThresholdUsd);
    // A threshold that is zero, negative or not finite would make no sense as a limit, so the
    // built-in one is used.
    if (!std::isfinite(usd) || usd <= 0.0)
        return DEFAULT_THRESHOLD_MICROS;
    // A positive setting below half a micro-dollar rounds to 0; the floor of 1 keeps the threshold
    // positive.
    return std::max<std::int64_t>(1, ToMicros(usd, MAX_AMOUNT_USD));
}

// The returned id lets a later close or payment find this very impression. The fallback price is
// fixed now, so a configuration that arrives later does not change it.
std::int64_t RevenueTracker::TrackImpression(const std::string& adNetwork, AdFormat format, bool isFullscreen,
                                             const std::string& countryCode) {
    EnsureInitialized();
    ImpressionState impression;
    impression.AdNetwork = OrDefault(Trim(adNetwork), "unknown");
    impression.Format = format;
    impression.CountryTier = GetCountryTier(countryCode);
    impression.IsFullscreen = isFullscreen;
    impression.FallbackUsd = GetFallbackUsd(format, impression.CountryTier);
    impression.Id = s_nextImpressionId++;
    impression.CreatedAtUtc = platform::DeviceClock::NowUtcMs();
    s_impressions.push_back(impression);
    if (!isFullscreen) {
        // The entry in the list has to be the one marked as booked, not the local copy; otherwise
        // CleanUp would book the fallback a second time when it expires.
        ImpressionState& added = s_impressions.back();
        BookOnImpression(added, added.FallbackUsd, "modeled");
    }
    CleanUp();
    TavrinPrefs::Save();
    // Read from the local copy, because CleanUp may have erased or moved entries in the list.
    return impression.Id;
}

void RevenueTracker::CloseFullscreenImpression(const std::string& adNetwork, AdFormat format,
                                               std::int64_t impressionId) {
    EnsureInitialized();
    ImpressionState* impression = FindImpression(adNetwork, format, impressionId);
    // An impression that has already expired was booked by CleanUp, so there is nothing left to
    // do.
    if (impression == nullptr)
        return;
    impression->IsClosed = true;
    // A payment that came before the close has already set the amount, and the fallback must not
    // overwrite it.
    if (!impression->HasAccountedRevenue)
        BookOnImpression(*impression, impression->FallbackUsd, "modeled");
    CleanUp();
    TavrinPrefs::Save();
}

void RevenueTracker::TrackPaidMicros(const std::string& adNetwork, AdFormat format, std::int64_t paidMicros,
                                     const std::string& currencyCode, std::int64_t impressionId) {
    if (paidMicros <= 0)
        return;
    // Micros become units of the given currency: 2460 makes 0.00246.
    TrackPaid(adNetwork, format, static_cast<double>(paidMicros) / 1000000.0, currencyCode, impressionId);
}

void RevenueTracker::TrackPaidUsd(const std::string& adNetwork, AdFormat format, double paidUsd,
                                  std::int64_t impressionId) {
    // NaN fails the comparison and is refused with the values of 0 or less.
    if (!(paidUsd > 0.0) || !std::isfinite(paidUsd))
        return;
    TrackPaid(adNetwork, format, paidUsd, "USD", impressionId);
}

void RevenueTracker::TrackPaid(const std::string& adNetwork, AdFormat format, double value,
                               const std::string& currency, std::int64_t impressionId) {
    EnsureInitialized();
    double usd = value > 0.0 ? value : 0.0;
    const std::string code = Upper(OrDefault(Trim(currency), "USD"));
    if (code == "EUR") {
        const double rate = s_config.usd_to_eur > 0.0 && std::isfinite(s_config.usd_to_eur)
                                ? s_config.usd_to_eur
                                : kDefaultUsdToEur;
        // The rate is euros per dollar, hence the division: 0.46 EUR at 0.92 make 0.50 USD.
        usd /= rate;
    }
    if (!std::isfinite(usd) || usd <= 0.0)
        return;
    // Limits a single payment before it reaches an impression, so the amount remembered there
    // agrees with the one ToMicros can book.
    usd = std::min(usd, MAX_AMOUNT_USD);
    if (ImpressionState* impression = FindImpression(adNetwork, format, impressionId)) {
        BookOnImpression(*impression, usd, "real");
        CleanUp();
    } else {
        // Without an impression there is no modeled amount to correct and no stored tier, so the
        // payment is booked whole under the tier of the device's region.
        BookAdRevenue(usd, "real", OrDefault(Trim(adNetwork), "unknown"), GetCountryTier(""), format);
    }
    TavrinPrefs::Save();
}

// Searches from the newest entry back, first by id. An id of 0 or less, or one no longer listed,
// falls through to the newest entry with the same network and format. The pointer leads into the
// vector and goes stale once an entry is added or erased.
RevenueTracker::ImpressionState* RevenueTracker::FindImpression(const std::string& adNetwork, AdFormat format,
                                                                std::int64_t id) {
    if (id > 0) {
        for (auto it = s_impressions.rbegin(); it != s_impressions.rend(); ++it) {
            if (it->Id == id)
                return &*it;
        }
    }
    const std::string network = OrDefault(Trim(adNetwork), "unknown");
    for (auto it = s_impressions.rbegin(); it != s_impressions.rend(); ++it) {
        if (it->IsClosed && !it->HasAccountedRevenue)
            continue;
        if (EqualsIgnoreCase(OrDefault(it->AdNetwork, "unknown"), network) && it->Format == format)
            return &*it;
    }
    return nullptr;
}

void RevenueTracker::BookOnImpression(ImpressionState& impression, double finalUsd,
                                      const std::string& source) {
    // Only the difference to the earlier booking is passed on. A modeled 0.00246 followed by a
    // real 0.004 books another 0.00154; a real 0.001 books -0.00146 instead.
    const double amount = impression.HasAccountedRevenue ? finalUsd - impression.AccountedUsd : finalUsd;
    // Updated before the booking, so a further amount for this impression is measured against the
    // new figure.
    impression.AccountedUsd = finalUsd;
    impression.HasAccountedRevenue = true;
    // Copies: booking may send events, and nothing may hold a reference into the list meanwhile.
    const std::string network = impression.AdNetwork;
    const std::string tier = impression.CountryTier;
    BookAdRevenue(amount, source, network, tier, impression.Format);
}

void RevenueTracker::CleanUp() {
    const std::int64_t cutOff = platform::DeviceClock::NowUtcMs() - kImpressionLifetimeMs;
    // Expired entries leave the list before any of them is booked, because a booking may send
    // events and must not run in the middle of this loop.
    std::vector<ImpressionState> expired;
    for (auto it = s_impressions.end(); it != s_impressions.begin();) {
        --it;
        if (it->CreatedAtUtc <= cutOff) {
            expired.push_back(*it);
            // erase returns the entry behind the removed one, which was checked already; the
            // decrement at the top of the loop moves on to the one before.
            it = s_impressions.erase(it);
        }
    }
    for (ImpressionState& impression : expired) {
        // Entries that were booked at display, payment or close simply disappear here.
        if (!impression.HasAccountedRevenue)
            BookOnImpression(impression, impression.FallbackUsd, "modeled");
    }
}

// Zero is kept as an absent key. The reader of the overall total falls back to the ads total,
// which BookAdRevenue and the migration write with the same figure, so both still agree at zero.
void RevenueTracker::StoreLong(const char* key, std::int64_t value) {
    if (value == 0)
        TavrinPrefs::DeleteKey(key);
    else
        TavrinPrefs::SetLong(key, value, false);
}

// Takes signed amounts: a negative one is a correction from BookOnImpression. The totals follow
// both directions, the pending sum for the events only grows from positive amounts.
void RevenueTracker::BookAdRevenue(double usd, const std::string& source, const std::string& adNetwork,
                                   const std::string& tier, AdFormat format) {
    if (!std::isfinite(usd) || !(std::fabs(usd) > std::numeric_limits<double>::denorm_min()))
        return;
    const std::int64_t micros = ToMicros(usd, MAX_AMOUNT_USD);
    // Amounts below half a micro-dollar round to 0 and change nothing.
    if (micros == 0)
        return;
    // A correction cannot take the total below 0, and an overflow stops at the largest value.
    const std::int64_t total =
        std::max<std::int64_t>(0, SaturatingAdd(TavrinPrefs::GetLong(SP_LTV_ADS_USD_MICROS, 0), micros));
    StoreLong(SP_LTV_ADS_USD_MICROS, total);
    // Both totals carry ad revenue only in this code, which is why they are written with one
    // figure.
    StoreLong(SP_LTV_TOTAL_USD_MICROS, total);
    if (micros < 0)
        return;
    const std::int64_t stored =
        std::max<std::int64_t>(0, TavrinPrefs::GetLong(SP_LTV_PENDING_EVT_USD_MICROS, 0));
    const std::int64_t pending = std::max<std::int64_t>(0, SaturatingAdd(stored, micros));
    // With a threshold of 10,000, a stored 9,000 and a new 2,460 make 11,460. The whole sum is
    // sent, not just the part above the threshold, and the count starts again from nothing.
    if (pending < GetThresholdMicros()) {
        StoreLong(SP_LTV_PENDING_EVT_USD_MICROS, pending);
        return;
    }
    // Taken out before sending, so the same money cannot be found pending again while the events
    // go out.
    TavrinPrefs::DeleteKey(SP_LTV_PENDING_EVT_USD_MICROS);
    SendInChunks(pending, source, adNetwork, tier, format);
}

void RevenueTracker::ReportAccumulatedIfNeeded() {
    const std::int64_t pending = TavrinPrefs::GetLong(SP_LTV_PENDING_EVT_USD_MICROS, 0);
    if (pending <= 0 || pending < GetThresholdMicros())
        return;
    TavrinPrefs::DeleteKey(SP_LTV_PENDING_EVT_USD_MICROS);
    // Only the size of the pending sum is stored, not the ads it came from, so it is sent with
    // fixed labels and the tier of the device's region.
    SendInChunks(pending, "real", "unknown", GetCountryTier(""), AdFormat::Banner);
}

void RevenueTracker::SendInChunks(std::int64_t totalMicros, const std::string& source,
                                  const std::string& adNetwork, const std::string& tier, AdFormat format) {
    // Reported for information only: nothing is thrown here, and the events are still sent below.
    if (totalMicros > MAX_CHUNK_MICROS) {
        const std::string context = fmt::format(
            "RevenueTracker ads chunk dispatch. total_usd={} max_chunk_usd={} source={} ad_network={} "
            "country_tier={} ad_format={} pending_key={}",
            UsdOf(totalMicros), UsdOf(MAX_CHUNK_MICROS), OrDefault(source, "unknown"),
            OrDefault(adNetwork, "unknown"), OrDefault(tier, kRowTier), Lower(FormatName(format)),
            SP_LTV_PENDING_EVT_USD_MICROS);
        Tavrin::HandleException(std::make_exception_ptr(std::runtime_error("RevenueTrackerAdsChunkDispatch")),
                                context);
    }
    std::int64_t remaining = totalMicros;
    // The chunks add up to the total exactly. A total of two and a half times the maximum sends
    // three events, the last with the remaining half.
    while (remaining > 0) {
        const std::int64_t chunk = std::min(remaining, MAX_CHUNK_MICROS);
        SendEvent(chunk, source, adNetwork, tier, format);
        remaining -= chunk;
    }
}

void RevenueTracker::FlushQueue() {
    // Without this check SendEvent would only put each entry back into the queue.
    if (!FirebaseMgr::IsFirebaseReady())
        return;
    const std::vector<PendingRevenueDispatch> queue = LoadQueue();
    if (queue.empty())
        return;
    // Emptied before the loop, because SendEvent appends to the stored queue if Firebase is not
    // ready; clearing it afterwards would lose those entries.
    StoreQueue({});
    for (const PendingRevenueDispatch& waiting : queue) {
        // An entry whose value is missing reads as 0 and is passed over.
        if (waiting.valueMicrosUsd > 0)
            SendEvent(waiting.valueMicrosUsd, waiting.source, waiting.adNetwork, waiting.countryTier,
                      FormatFromName(waiting.format));
    }
}

void RevenueTracker::SendEvent(std::int64_t valueMicros, const std::string& source,
                               const std::string& adNetwork, const std::string& tier, AdFormat format) {
    if (valueMicros <= 0)
        return;
    // Only the amount and its labels are queued. The totals, the day count and the new-user flag
    // are read when the event is finally sent, so they describe that moment and not the one of the
    // booking.
    if (!FirebaseMgr::IsFirebaseReady()) {
        std::vector<PendingRevenueDispatch> queue = LoadQueue();
        queue.push_back({valueMicros, OrDefault(source, "unknown"), OrDefault(adNetwork, "unknown"),
                         OrDefault(tier, kRowTier), FormatName(format), "none"});
        StoreQueue(queue);
        return;
    }
    const std::int64_t adsTotal = TavrinPrefs::GetLong(SP_LTV_ADS_USD_MICROS, 0);
    const std::int64_t total = TavrinPrefs::GetLong(SP_LTV_TOTAL_USD_MICROS, adsTotal);
    const bool isNewUser = TavrinPrefs::GetBool(SP_IS_NEW_USER, true);
    const std::string daysSource = DaysSource();
    const int days = DaysSinceFirstSeen();
    using Parameter = FirebaseMgr::Parameter;
    const std::vector<Parameter> parameters{
        {"value", UsdOf(valueMicros)},
        {"currency", std::string("USD")},
        {"days_since_first_seen", static_cast<std::int64_t>(days)},
        {"ltv_total_usd", UsdOf(total)},
        {"ltv_ads_usd", UsdOf(adsTotal)},
        {"ltv_iap_usd", 0.0},
        {"payback_source", std::string(adsTotal > 0 ? "ads_only" : "none")},
        {"country_tier", OrDefault(tier, kRowTier)},
        {"ad_network", OrDefault(adNetwork, "unknown")},
        {"ad_format", Lower(FormatName(format))},
        {"product_id", std::string("none")},
        {"is_organic", std::string("unknown")},
        {"is_new_user", std::string(isNewUser ? "1" : "0")},
        {"days_source", daysSource},
        {"value_source", OrDefault(source, "unknown")},
        {"ad_revenue_usd", UsdOf(adsTotal)},
    };
    FirebaseMgr::Instance().LogSkanEvent_tvr(EVENT_LTV, parameters);
}

// Reads the queue all or nothing: a text that does not parse, a root that is no array, or one item
// of the wrong type discards the stored queue. Missing fields are accepted and take empty or zero
// defaults.
std::vector<RevenueTracker::PendingRevenueDispatch> RevenueTracker::LoadQueue() {
    const std::string text = TavrinPrefs::GetString(SP_LTV_PENDING_DISPATCHES_JSON, "");
    if (Trim(text).empty())
        return {};
    try {
        const nlohmann::ordered_json array = nlohmann::ordered_json::parse(text);
        if (!array.is_array())
            throw std::invalid_argument("the queue is not a JSON array");
        std::vector<PendingRevenueDispatch> queue;
        for (const auto& item : array) {
            PendingRevenueDispatch waiting;
            waiting.valueMicrosUsd = item.value("valueMicrosUsd", std::int64_t{0});
            waiting.source = item.value("source", std::string());
            waiting.adNetwork = item.value("adNetwork", std::string());
            waiting.countryTier = item.value("countryTier", std::string());
            waiting.format = item.value("format", std::string());
            waiting.productId = item.value("productId", std::string());
            queue.push_back(std::move(waiting));
        }
        return queue;
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "RevenueTracker pending dispatch queue invalid");
        // Deleted so that the same damaged text is not reported again at each load.
        TavrinPrefs::DeleteKey(SP_LTV_PENDING_DISPATCHES_JSON);
        return {};
    }
}

// The field names have to match those in LoadQueue, since a name it does not find is silently read
// as its default.
void RevenueTracker::StoreQueue(const std::vector<PendingRevenueDispatch>& queue) {
    if (queue.empty()) {
        TavrinPrefs::DeleteKey(SP_LTV_PENDING_DISPATCHES_JSON);
        return;
    }
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const PendingRevenueDispatch& waiting : queue) {
        nlohmann::ordered_json item;
        item["valueMicrosUsd"] = waiting.valueMicrosUsd;
        item["source"] = waiting.source;
        item["adNetwork"] = waiting.adNetwork;
        item["countryTier"] = waiting.countryTier;
        item["format"] = waiting.format;
        item["productId"] = waiting.productId;
        array.push_back(std::move(item));
    }
    TavrinPrefs::SetString(SP_LTV_PENDING_DISPATCHES_JSON, array.dump(), false);
}

// Splits a number in the form YYYYMMDD: 20240315 gives 2024, 3 and 15. An unset or impossible date
// gives the present time, which makes the day count start at 0.
std::int64_t RevenueTracker::CreationDateStartMs() {
    const int date = UserMgr::GetCreationDate();
    const int year = date / 10000;
    const int month = date / 100 % 100;
    const int day = date % 100;
    if (date > 0 && platform::CivilTime::IsValidDate(year, month, day))
        return platform::CivilTime{year, month, day}.ToUnixMs();
    return platform::DeviceClock::NowUtcMs();
}

// Chooses the start of the day count in a fixed order: the server's first-seen time for a new
// user, the account's creation, the start stored by an earlier count, and last the creation date
// from UserMgr.
std::int64_t RevenueTracker::CountStartMs() {
    const std::int64_t firstSeen = TavrinPrefs::GetLong(SP_FIRST_SEEN_SERVER_MS, 0);
    if (TavrinPrefs::GetBool(SP_IS_NEW_USER, true) && firstSeen > 0)
        return firstSeen;
    if (const std::int64_t created = TavrinPrefs::GetLong(SP_ACCOUNT_CREATION_MS, 0); created > 0)
        return created;
    if (const std::int64_t stored = TavrinPrefs::GetLong(SP_USD_FIRST_SEEN_TS, 0); stored > 0)
        return stored;
    return CreationDateStartMs();
}

int RevenueTracker::DaysSinceFirstSeen() {
    const std::int64_t start = CountStartMs();
    // Stored so that a start taken from the present time stays put; without it that fallback would
    // move along and the count would remain 0.
    StoreLong(SP_USD_FIRST_SEEN_TS, start);
    const std::int64_t now = platform::DeviceClock::NowUtcMs();
    // Covers a device clock that stands behind the start.
    if (start >= now)
        return 0;
    // Counts full 24-hour periods, not calendar days: 47 hours give 1.
    return static_cast<int>(
        std::min<std::int64_t>((now - start) / kMsPerDay, std::numeric_limits<int>::max()));
}

// A stored label wins; without one the answer follows the new-user flag, which reads as true when
// absent.
std::string RevenueTracker::DaysSource() {
    const std::string stored = TavrinPrefs::GetString(SP_DAYS_SOURCE, "");
    if (!Trim(stored).empty())
        return stored;
    return TavrinPrefs::GetBool(SP_IS_NEW_USER, true) ? "server_first_seen" : "account_creation";
}

void RevenueTracker::MarkFirstSeenServerTimeIfNeeded(std::int64_t serverTimeMillis) {
    EnsureInitialized();
    // The first server time is final; later ones are ignored.
    if (serverTimeMillis <= 0 || TavrinPrefs::GetLong(SP_FIRST_SEEN_SERVER_MS, 0) > 0)
        return;
    TavrinPrefs::SetLong(SP_FIRST_SEEN_SERVER_MS, serverTimeMillis, false);
    // With both keys gone the defaults apply, a new user counted from "server_first_seen", until
    // the account's creation date says otherwise.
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
    // Without a first-seen time there is nothing to compare with: the creation time is kept, and
    // the flag stays as it is.
    if (firstSeen > 0) {
        // An account made 34 hours before the first-seen time belongs to an existing user; 20
        // hours, or a creation after that time, leaves the user new. The day of tolerance is
        // needed because the creation date carries no time of day.
        if (firstSeen - creationMs > kMsPerDay) {
            TavrinPrefs::SetBool(SP_IS_NEW_USER, false, false);
            TavrinPrefs::SetString(SP_DAYS_SOURCE, "account_creation", false);
        } else {
            TavrinPrefs::DeleteKey(SP_IS_NEW_USER);
            TavrinPrefs::DeleteKey(SP_DAYS_SOURCE);
        }
    }
    TavrinPrefs::Save();
}

// Brings the older revenue figures into the present keys, once. The done flag is written last, so
// a failure on the way leaves it unset and the next call tries again. Returns false when it has
// run before or when it fails.
bool RevenueTracker::MigrateLegacyRevenueScoreIfNeeded() {
    try {
        if (TavrinPrefs::GetBool(SP_ADS_REV_USD_MIGRATED, false))
            return false;
        std::int64_t previous = TavrinPrefs::GetLong(SP_LTV_ADS_USD_MICROS, 0);
        // The older micro-dollar key counts only when the present one holds nothing.
        if (previous <= 0)
            previous = TavrinPrefs::GetLong(SP_ADS_REV_USD_MICROS, 0);
        double score = TavrinPrefs::GetFloat(SP_LEGACY_SCORE, 0.0f);
        // The score may also have been stored as text, which is tried when no positive number is
        // found. If "1,25" does not parse as it stands, the comma is taken as the decimal point
        // and the result is 1.25.
        if (!(score > 0.0)) {
            std::optional<std::string> text;
            if (TavrinPrefs::TryGetLegacyString(SP_LEGACY_SCORE, text) && text && !text->empty()) {
                const platform::Culture& invariant = platform::Culture::Invariant();
                std::optional<float> parsed = invariant.ParseFloat(*text);
                if (!parsed) {
                    std::string dotted = *text;
                    std::replace(dotted.begin(), dotted.end(), ',', '.');
                    parsed = invariant.ParseFloat(dotted);
                }
                score = parsed.value_or(0.0f);
            }
        }
        // A stored "Infinity" or "NaN" is no score.
        const std::int64_t legacy = std::isfinite(score) && score > 0.0 ? ToMicros(score, kMaxLegacyUsd) : 0;
        // The larger figure is taken rather than the sum, as both may describe the same revenue. A
        // previous 1,500,000 and a score of 2.0 make 2,000,000, and a repeated run does not count
        // twice.
        const std::int64_t combined = std::max(previous, legacy);
        StoreLong(SP_LTV_ADS_USD_MICROS, combined);
        StoreLong(SP_LTV_TOTAL_USD_MICROS, combined);
        if (TavrinPrefs::GetLong(SP_USD_FIRST_SEEN_TS, 0) <= 0)
            StoreLong(SP_USD_FIRST_SEEN_TS, CreationDateStartMs());
        // A positive score shows that the player was here before, so the user is not new and the
        // day count is labelled with the account's creation.
        if (legacy > 0) {
            TavrinPrefs::SetBool(SP_IS_NEW_USER, false, false);
            TavrinPrefs::SetString(SP_DAYS_SOURCE, "account_creation", false);
            TavrinPrefs::DeleteKey(SP_LEGACY_SCORE);
        }
        if (previous > 0)
            TavrinPrefs::DeleteKey(SP_ADS_REV_USD_MICROS);
        TavrinPrefs::SetBool(SP_ADS_REV_USD_MIGRATED, true, true);
        return legacy > 0 || combined > previous;
    } catch (...) {
        Tavrin::HandleException(std::current_exception());
        return false;
    }
}

// Puts the static state back to its start, so the next tracking call subscribes and reads the
// configuration again. The stored preferences are left alone; totals, pending sum and queue
// survive.
void RevenueTracker::ResetForTest() {
    FirebaseMgr::OnFirebaseReady.RemoveOwner(&kSubscriptionOwner);
    FirebaseMgr::OnRemoteConfigActivated.RemoveOwner(&kSubscriptionOwner);
    s_impressions.clear();
    s_nextImpressionId = 1;
    s_initialized = false;
    s_config = EcpmConfig::BuildDefault();
}

namespace {
// The constant exists for its initializer, which hands the reset to RunState while the program's
// static objects are set up.
const bool kRunStateRegistered = RunState::Register(&RevenueTracker::ResetForTest);
}  // namespace
