// The ad-revenue book: tiers, modelled values, bookings of banners and full-screen ads, the threshold and
// chunks of the "tvr_ltv" events, their queue, the day count, the legacy import and outside numbers that
// are not numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ads/FirebaseMgr.h"
#include "ads/RevenueTracker.h"
#include "core/TavrinPrefs.h"
#include "platform/AnalyticsService.h"
#include "platform/CivilTime.h"
#include "platform/Clock.h"
#include "platform/CrashReporter.h"
#include "platform/PreferenceBackend.h"
#include "platform/RemoteConfigService.h"
#include "platform/Settings.h"
#include "tests/core/LogTestSupport.h"
#include "tests/fixtures/LegacyAppSupport.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/fixtures/TestEnvironment.h"

using Format = RevenueTracker::AdFormat;
using Value = std::variant<std::string, std::int64_t, double>;

namespace {

class RevenueTrackerTest : public ::testing::Test {
  protected:
    // The region is set to one without a tier, so that the machine's own region cannot decide a
    // test that passes no country code.
    void SetUp() override {
        pexla_test::ResetHubAndServices();
        platform::Settings::SetForTest("device.region", "none");
    }
    void TearDown() override { pexla_test::ResetHubAndServices(); }

    static std::vector<platform::AnalyticsService::Event> LtvEvents() {
        std::vector<platform::AnalyticsService::Event> out;
        for (const auto& event : platform::AnalyticsService::Instance().Events()) {
            if (event.name == "tvr_ltv")
                out.push_back(event);
        }
        return out;
    }
    // A missing parameter is a non-fatal failure, and the empty text returned lets the test go on.
    // Through Usd that text makes std::get<double> throw, since the variant then holds a string.
    static Value Param(const platform::AnalyticsService::Event& event, const std::string& name) {
        for (const auto& p : event.parameters) {
            if (p.name == name)
                return p.value;
        }
        ADD_FAILURE() << "no parameter " << name;
        return std::string();
    }
    static double Usd(const platform::AnalyticsService::Event& event, const std::string& name) {
        return std::get<double>(Param(event, name));
    }
    static std::string Text(const platform::AnalyticsService::Event& event, const std::string& name) {
        return std::get<std::string>(Param(event, name));
    }
    // Amounts are stored as whole millionths of a dollar: 99840 is 0.09984 USD. This total and
    // Lifetime keep growing when events go out, while Pending holds just the part not yet turned
    // into an event.
    static std::int64_t Total() { return TavrinPrefs::GetLong(RevenueTracker::SP_LTV_ADS_USD_MICROS, 0); }
    static std::int64_t Lifetime() {
        return TavrinPrefs::GetLong(RevenueTracker::SP_LTV_TOTAL_USD_MICROS, 0);
    }
    static std::int64_t Pending() {
        return TavrinPrefs::GetLong(RevenueTracker::SP_LTV_PENDING_EVT_USD_MICROS, 0);
    }
    // A fresh book within one test: every key of the tracker gone and the run's impressions forgotten.
    static void ClearBook() {
        // Both halves are needed when a test loops over cases: the reset drops what the tracker
        // holds in memory, the deletion what it has stored. With one half alone, an impression or
        // a total of the previous case would leak into the next.
        RevenueTracker::ResetForTest();
        TavrinPrefs::DeleteKeys(
            {RevenueTracker::SP_LTV_ADS_USD_MICROS, RevenueTracker::SP_LTV_TOTAL_USD_MICROS,
             RevenueTracker::SP_LTV_PENDING_EVT_USD_MICROS, RevenueTracker::SP_LTV_PENDING_DISPATCHES_JSON,
             RevenueTracker::SP_IS_NEW_USER, RevenueTracker::SP_DAYS_SOURCE,
             RevenueTracker::SP_USD_FIRST_SEEN_TS, RevenueTracker::SP_ADS_REV_USD_MIGRATED,
             RevenueTracker::SP_ADS_REV_USD_MICROS, RevenueTracker::SP_LEGACY_SCORE});
        TavrinPrefs::Save();
    }
    static bool Stored(const char* key) { return platform::PreferenceBackend::Instance().HasKey(key); }
    static std::int64_t Utc(int y, int m, int d) { return platform::CivilTime{y, m, d}.ToUnixMs(); }
};

}  // namespace

TEST_F(RevenueTrackerTest, CountryTiers) {
    struct Case {
        const char* region;
        const char* code;
        const char* tier;
    };
    // The code is trimmed, put in upper case and cut to two letters: " jp " gives JP and "ru-RU"
    // gives RU. A blank code falls back to the device region, so "kr" with "" gives KR, but a
    // given code wins over the region, as "US" with "TW" shows. One letter, or a country without
    // its own tier, ends as ROW.
    const Case cases[] = {
        {"none", "USA", "US"}, {"none", "br", "BR"},    {"none", " jp ", "JP"}, {"none", "u", "ROW"},
        {"none", "DE", "ROW"}, {"none", "", "ROW"},     {"kr", "", "KR"},       {"FR", "  ", "ROW"},
        {"US", "TW", "TW"},    {"none", "ru-RU", "RU"},
    };
    for (const Case& c : cases) {
        platform::Settings::SetForTest("device.region", c.region);
        EXPECT_EQ(RevenueTracker::GetCountryTier(c.code), c.tier) << c.region << " / '" << c.code << "'";
    }
}

TEST_F(RevenueTrackerTest, ModelledValuesFromTheBuiltInAndTheRemoteTables) {
    struct Case {
        Format format;
        const char* tier;
        double usd;
    };
    // Before readiness the remote key's own default (the full table) is in force.
    RevenueTracker::TrackImpression("admob", Format::Interstitial, true, "US");
    // The table holds prices per thousand impressions, so one US interstitial is worth 11.84 /
    // 1000 = 0.01184 USD. A tier the table does not know, "XX", still gets a price.
    const Case builtIn[] = {
        {Format::Banner, "US", 0.26 / 1000},   {Format::Interstitial, "US", 11.84 / 1000},
        {Format::Rewarded, "RU", 2.35 / 1000}, {Format::Banner, "ROW", 0.07 / 1000},
        {Format::Rewarded, "KR", 4.70 / 1000}, {Format::Interstitial, "XX", 2.46 / 1000},
    };
    for (const Case& c : builtIn)
        EXPECT_DOUBLE_EQ(RevenueTracker::GetFallbackUsd(c.format, c.tier), c.usd) << c.tier;

    // A remote table without this platform: the first platform's ROW row; figures of 0 or less give 0,
    // and a huge figure is held at the cap.
    platform::RemoteConfigService::Instance().SetServedValuesForTest(
        {{"ads_ecpm_fallback",
          std::string(R"({"version":2,"currency":"USD","usd_to_eur":0,"platforms":{"ios":{"countries":{)"
                      R"("US":{"banner":9,"interstitial":9,"rewarded":9},)"
                      R"("row":{"banner":-1,"interstitial":1e300,"rewarded":3.5}}}}})")}});
    pexla_test::BringServicesUp();
    EXPECT_EQ(RevenueTracker::CurrentConfigForTest().version, 2);
    EXPECT_DOUBLE_EQ(RevenueTracker::CurrentConfigForTest().usd_to_eur, 0.92);  // 0 replaced.
    // The US row of the other platform offers 9 and is passed over; its "row" entry, matched
    // despite the lower case, offers -1, which becomes 0.
    EXPECT_DOUBLE_EQ(RevenueTracker::GetFallbackUsd(Format::Banner, "US"), 0.0);
    // Even divided by a thousand, 1e300 is far above the cap.
    EXPECT_DOUBLE_EQ(RevenueTracker::GetFallbackUsd(Format::Interstitial, "US"),
                     RevenueTracker::MAX_AMOUNT_USD);
    EXPECT_DOUBLE_EQ(RevenueTracker::GetFallbackUsd(Format::Rewarded, "JP"), 0.0035);
}

TEST_F(RevenueTrackerTest, AnUnreadableRemoteTableLeavesTheBuiltInDefault) {
    // Three ways to be unusable: text that is not JSON, a table without platforms, and JSON that
    // is not an object.
    for (const char* text : {"{not json", R"({"version":1,"platforms":{}})", R"([1,2])"}) {
        RevenueTracker::ResetForTest();
        pexla_test::ResetHubAndServices();
        platform::RemoteConfigService::Instance().SetServedValuesForTest(
            {{"ads_ecpm_fallback", std::string(text)}});
        pexla_test::BringServicesUp();
        // The impression makes the tracker set itself up and load its table, which the checks
        // below then read.
        RevenueTracker::TrackImpression("admob", Format::Banner, false, "US");
        const auto& config = RevenueTracker::CurrentConfigForTest();
        ASSERT_EQ(config.platforms.size(), 2u) << text;
        EXPECT_EQ(config.platforms[0].first, "android");
        // 0.07 here, not the 0.26 that a US banner has in the table used before readiness: the
        // built-in default is a different table, with other figures.
        EXPECT_DOUBLE_EQ(RevenueTracker::GetFallbackUsd(Format::Banner, "US"), 0.07 / 1000) << text;
    }
}

TEST_F(RevenueTrackerTest, BannerImpressionsUpToTheFirstEventWithItsSixteenParameters) {
    pexla_test::BringServicesUp();
    // Three days and 5 ms before the fixed present, so the day count, cut to whole days, is 3.
    TavrinPrefs::SetLong(RevenueTracker::SP_FIRST_SEEN_SERVER_MS,
                         pexla_test::kFixedNowUtcMs - 3 * 86400000LL - 5, true);
    // A US banner is worth 260 millionths, and 384 of them make 99840, which is 160 short of the
    // default threshold of 100000.
    for (int i = 0; i < 384; ++i)
        RevenueTracker::TrackImpression("admob", Format::Banner, false, "US");
    EXPECT_EQ(Pending(), 99840);
    EXPECT_EQ(Total(), 99840);
    EXPECT_TRUE(LtvEvents().empty());

    // The 385th banner brings the amount to 100100. The whole amount goes out, 0.1001 USD, not
    // just the 0.1 of the threshold. The spaces around the network name are trimmed before it is
    // sent.
    RevenueTracker::TrackImpression(" admob ", Format::Banner, false, "US");
    const auto events = LtvEvents();
    ASSERT_EQ(events.size(), 1u);
    std::vector<std::string> names;
    for (const auto& p : events[0].parameters)
        names.push_back(p.name);
    // The vector compares names and order, so a parameter added, renamed or moved fails here.
    EXPECT_EQ(names,
              (std::vector<std::string>{"value", "currency", "days_since_first_seen", "ltv_total_usd",
                                        "ltv_ads_usd", "ltv_iap_usd", "payback_source", "country_tier",
                                        "ad_network", "ad_format", "product_id", "is_organic", "is_new_user",
                                        "days_source", "value_source", "ad_revenue_usd"}));
    EXPECT_DOUBLE_EQ(Usd(events[0], "value"), 0.1001);
    EXPECT_EQ(Text(events[0], "currency"), "USD");
    EXPECT_EQ(std::get<std::int64_t>(Param(events[0], "days_since_first_seen")), 3);
    EXPECT_DOUBLE_EQ(Usd(events[0], "ltv_total_usd"), 0.1001);
    EXPECT_DOUBLE_EQ(Usd(events[0], "ltv_ads_usd"), 0.1001);
    EXPECT_DOUBLE_EQ(Usd(events[0], "ltv_iap_usd"), 0.0);
    EXPECT_EQ(Text(events[0], "payback_source"), "ads_only");
    EXPECT_EQ(Text(events[0], "country_tier"), "US");
    EXPECT_EQ(Text(events[0], "ad_network"), "admob");
    EXPECT_EQ(Text(events[0], "ad_format"), "banner");
    EXPECT_EQ(Text(events[0], "product_id"), "none");
    EXPECT_EQ(Text(events[0], "is_organic"), "unknown");
    EXPECT_EQ(Text(events[0], "is_new_user"), "1");
    EXPECT_EQ(Text(events[0], "days_source"), "server_first_seen");
    EXPECT_EQ(Text(events[0], "value_source"), "modeled");
    EXPECT_DOUBLE_EQ(Usd(events[0], "ad_revenue_usd"), 0.1001);
    // An amount that has been reported is removed as a key, not left behind as zero.
    EXPECT_FALSE(Stored(RevenueTracker::SP_LTV_PENDING_EVT_USD_MICROS));
    // Sending does not reduce the totals: 385 times 260 stays in the book.
    EXPECT_EQ(Lifetime(), 100100);
}

TEST_F(RevenueTrackerTest, FullScreenBookingsOfPaidAndModelledValues) {
    struct Case {
        const char* name;
        bool paidFirst;
        double paid;
        std::int64_t total;
        std::int64_t pending;
    };
    // The modelled value of a US interstitial is 11840. A close books it, and a paid value of
    // 15000 afterwards adds the missing 3160 to the total and to the waiting amount. A paid value
    // of 5000 takes 6840 off the totals, yet 11840 stays waiting.
    const Case cases[] = {
        {"paid before the close", true, 0.015, 15000, 15000},
        {"close then a higher paid value", false, 0.015, 15000, 15000},
        // Lowers the totals by the difference; what waits to be reported stays.
        {"close then a lower paid value", false, 0.005, 5000, 11840},
    };
    for (const Case& c : cases) {
        ClearBook();
        const std::int64_t id = RevenueTracker::TrackImpression("max", Format::Interstitial, true, "us");
        EXPECT_EQ(Total(), 0) << c.name;  // Nothing booked until paid or closed.
        if (c.paidFirst) {
            RevenueTracker::TrackPaidUsd("max", Format::Interstitial, c.paid, id);
            // The impression is already paid, so closing it must not book the modelled value on
            // top.
            RevenueTracker::CloseFullscreenImpression("max", Format::Interstitial, id);
        } else {
            RevenueTracker::CloseFullscreenImpression("max", Format::Interstitial, id);
            EXPECT_EQ(Total(), 11840) << c.name;
            // An id of 0 names no impression, so the tracker looks for one by network and format,
            // ignoring the case of "MAX".
            RevenueTracker::TrackPaidUsd("MAX", Format::Interstitial, c.paid, 0);  // Found by network.
        }
        EXPECT_EQ(Total(), c.total) << c.name;
        EXPECT_EQ(Lifetime(), c.total) << c.name;
        EXPECT_EQ(Pending(), c.pending) << c.name;
        EXPECT_TRUE(LtvEvents().empty()) << c.name;
    }
}

TEST_F(RevenueTrackerTest, EuroAndOtherCurrencies) {
    struct Case {
        const char* currency;
        std::int64_t micros;
        std::int64_t booked;
    };
    // Euros are divided by the rate of 0.92, so 920000 becomes 1000000. Any other currency, or
    // none, is taken one to one as dollars. Zero and negative amounts book nothing.
    const Case cases[] = {{"EUR", 920000, 1000000},
                          {"eur", 920000, 1000000},
                          {"GBP", 1000000, 1000000},
                          {"", 1000000, 1000000},
                          {"USD", 0, 0},
                          {"EUR", -5, 0}};
    for (const Case& c : cases) {
        ClearBook();
        // The impression stays open, so a total of 0 in the last two rows shows that a refused
        // amount does not bring in the modelled value either.
        const std::int64_t id = RevenueTracker::TrackImpression("admob", Format::Rewarded, true, "");
        RevenueTracker::TrackPaidMicros("admob", Format::Rewarded, c.micros, c.currency, id);
        EXPECT_EQ(Total(), c.booked) << c.currency << " " << c.micros;
    }
}

TEST_F(RevenueTrackerTest, TwelvePointThreeDollarsGoOutInThreeEventsAfterOneReport) {
    pexla_test::BringServicesUp();
    platform::Settings::SetForTest("device.region", "BR");
    // 12.3 is split at the limit of 5 USD for one event: 5 + 5 + 2.3. With no impression to take a
    // country from, the tier comes from the device region, and the empty network becomes
    // "unknown".
    RevenueTracker::TrackPaidUsd("", Format::Rewarded, 12.3, 0);  // No impression: booked directly.
    const auto events = LtvEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_DOUBLE_EQ(Usd(events[0], "value"), 5.0);
    EXPECT_DOUBLE_EQ(Usd(events[1], "value"), 5.0);
    EXPECT_DOUBLE_EQ(Usd(events[2], "value"), 2.3);
    for (const auto& event : events) {
        EXPECT_EQ(Text(event, "value_source"), "real");
        EXPECT_EQ(Text(event, "ad_network"), "unknown");
        EXPECT_EQ(Text(event, "country_tier"), "BR");
        EXPECT_EQ(Text(event, "ad_format"), "rewarded");
        // The full amount is booked before the first chunk leaves, so all three events carry the
        // same total.
        EXPECT_DOUBLE_EQ(Usd(event, "ltv_ads_usd"), 12.3);
    }
    // One non-fatal report, preceded by its context as a log line.
    int chunkReports = 0;
    for (const auto& report : platform::CrashReporter::Instance().Reports()) {
        // A report holds a chain of errors, so each link is searched for the name.
        for (const auto& info : report.chain)
            chunkReports += info.message == "RevenueTrackerAdsChunkDispatch" ? 1 : 0;
    }
    const auto logs = platform::CrashReporter::Instance().Logs();
    // The match is on the exact text, and one line covers all three chunks.
    EXPECT_EQ(std::count(logs.begin(), logs.end(),
                         "RevenueTracker ads chunk dispatch. total_usd=12.3 max_chunk_usd=5 source=real "
                         "ad_network=unknown country_tier=BR ad_format=rewarded "
                         "pending_key=ltv_ads_pending_evt_usd_micros"),
              1);
    EXPECT_EQ(chunkReports, 1);
}

TEST_F(RevenueTrackerTest, EventsWaitInTheQueueUntilReadinessAndCarryTheTotalsOfThen) {
    // 0.2 and 0.3 USD are each above the threshold by themselves, so each payment makes its own
    // queue entry.
    RevenueTracker::TrackPaidUsd("max", Format::Interstitial, 0.2, 0);
    RevenueTracker::TrackPaidUsd("admob", Format::Banner, 0.3, 0);
    EXPECT_TRUE(LtvEvents().empty());
    const auto queue = RevenueTracker::LoadQueueForTest();
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0].valueMicrosUsd, 200000);
    // The queue stores the format as "Interstitial"; it is turned to lower case when the event is
    // sent.
    EXPECT_EQ(queue[0].format, "Interstitial");
    EXPECT_EQ(queue[0].countryTier, "ROW");
    EXPECT_EQ(queue[0].productId, "none");
    // The exact text matters because the queue is kept in the preferences and read back later. An
    // entry holds no totals, which is why they are filled in at sending.
    EXPECT_EQ(TavrinPrefs::GetString(RevenueTracker::SP_LTV_PENDING_DISPATCHES_JSON, ""),
              R"([{"valueMicrosUsd":200000,"source":"real","adNetwork":"max","countryTier":"ROW",)"
              R"("format":"Interstitial","productId":"none"},{"valueMicrosUsd":300000,"source":"real",)"
              R"("adNetwork":"admob","countryTier":"ROW","format":"Banner","productId":"none"}])");

    pexla_test::BringServicesUp();
    const auto events = LtvEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_DOUBLE_EQ(Usd(events[0], "value"), 0.2);
    EXPECT_EQ(Text(events[0], "ad_format"), "interstitial");
    EXPECT_DOUBLE_EQ(Usd(events[1], "value"), 0.3);
    EXPECT_EQ(Text(events[1], "ad_network"), "admob");
    // Already 0.2 + 0.3, although this event stems from the first payment alone.
    EXPECT_DOUBLE_EQ(Usd(events[0], "ltv_ads_usd"), 0.5);  // The totals at sending time.
    EXPECT_FALSE(Stored(RevenueTracker::SP_LTV_PENDING_DISPATCHES_JSON));
}

TEST_F(RevenueTrackerTest, AnUnreadableQueueIsReportedAndDeletedWithItsEvents) {
    TavrinPrefs::SetString(RevenueTracker::SP_LTV_PENDING_DISPATCHES_JSON, "[{broken", true);
    // The log has to be listening before the tracker touches the queue.
    pexla_test::ReportLog log;
    // This sets the tracker up and books a single banner, far below the threshold. It sends no
    // event of its own, so the empty list below speaks for the broken queue.
    RevenueTracker::TrackImpression("admob", Format::Banner, false, "");
    pexla_test::BringServicesUp();
    EXPECT_TRUE(log.Contains("RevenueTracker pending dispatch queue invalid"));
    EXPECT_FALSE(Stored(RevenueTracker::SP_LTV_PENDING_DISPATCHES_JSON));
    EXPECT_TRUE(LtvEvents().empty());
}

TEST_F(RevenueTrackerTest, ALowerRemoteThresholdSendsTheStoredAmountAtActivation) {
    // 50000 is half the default threshold, so the amount waits until the served 0.01 USD, which is
    // 10000, lets it through.
    TavrinPrefs::SetLong(RevenueTracker::SP_LTV_PENDING_EVT_USD_MICROS, 50000, true);
    TavrinPrefs::SetLong(RevenueTracker::SP_LTV_ADS_USD_MICROS, 50000, true);
    // A full-screen impression books nothing before it is paid or closed, so the event below holds
    // the stored 0.05 alone.
    RevenueTracker::TrackImpression("admob", Format::Interstitial, true, "JP");  // The set-up subscribes.
    platform::RemoteConfigService::Instance().SetServedValuesForTest(
        {{"ads_ltv_event_threshold_usd", std::string("0.01")}});
    pexla_test::BringServicesUp();
    const auto events = LtvEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_DOUBLE_EQ(Usd(events[0], "value"), 0.05);
    EXPECT_EQ(Text(events[0], "ad_network"), "unknown");
    EXPECT_EQ(Text(events[0], "ad_format"), "banner");
    EXPECT_EQ(Text(events[0], "value_source"), "real");
    EXPECT_FALSE(Stored(RevenueTracker::SP_LTV_PENDING_EVT_USD_MICROS));
}

TEST_F(RevenueTrackerTest, ThresholdsFromRemoteValues) {
    struct Case {
        Value served;
        std::int64_t micros;
    };
    // Zero, negative and unreadable values fall back to the default of 100000. A positive value
    // that rounds to nothing, 0.4 millionths, is raised to 1, and a huge one is held at 100 USD.
    const Case cases[] = {{0.1, 100000},
                          {0.0, 100000},
                          {-3.0, 100000},
                          {0.0000004, 1},
                          {0.25, 250000},
                          {1e300, 100000000},
                          {std::string("x"), 100000}};
    for (const Case& c : cases) {
        pexla_test::ResetHubAndServices();
        std::map<std::string, platform::RemoteConfigService::Value> served;
        // The served value is unpacked by type. The rows hold doubles and strings; a row with an
        // integer would make std::get throw in the other branch.
        if (const auto* d = std::get_if<double>(&c.served))
            served["ads_ltv_event_threshold_usd"] = *d;
        else
            served["ads_ltv_event_threshold_usd"] = std::get<std::string>(c.served);
        platform::RemoteConfigService::Instance().SetServedValuesForTest(served);
        pexla_test::BringServicesUp();
        EXPECT_EQ(RevenueTracker::GetThresholdMicros(), c.micros);
    }
}

TEST_F(RevenueTrackerTest, OutsideNumbersThatAreNotFiniteOrTooLargeAreRefusedOrCapped) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::int64_t id = RevenueTracker::TrackImpression("max", Format::Rewarded, true, "US");
    // None of these values counts as a payment: the impression stays open, is not booked, and can
    // still take a real value afterwards.
    for (double bad : {nan, inf, -inf, -1.0, 0.0})
        RevenueTracker::TrackPaidUsd("max", Format::Rewarded, bad, id);
    EXPECT_EQ(Total(), 0);
    EXPECT_EQ(RevenueTracker::ImpressionCountForTest(), 1u);

    RevenueTracker::TrackPaidUsd("max", Format::Rewarded, 1e300, id);
    EXPECT_EQ(Total(), 100000000);  // The cap: a hundred dollars.
    // Converted from euros, this amount would not even fit into 64 bits. It is held at the same
    // cap of 100 USD, and with no such impression open it is booked directly.
    RevenueTracker::TrackPaidMicros("admob", Format::Banner, std::numeric_limits<std::int64_t>::max(), "EUR",
                                    0);
    EXPECT_EQ(Total(), 200000000);
    // The services are down, so the chunks pile up in the queue: 100 / 5 = 20 for each of the two
    // payments.
    EXPECT_EQ(RevenueTracker::LoadQueueForTest().size(), 40u);  // Twenty chunks of 5 USD each time.

    // Stored totals near the end of the range saturate instead of wrapping.
    TavrinPrefs::SetLong(RevenueTracker::SP_LTV_ADS_USD_MICROS, std::numeric_limits<std::int64_t>::max() - 5,
                         true);
    // Only 5 millionths are left below the largest value, and a whole dollar is added.
    RevenueTracker::TrackPaidUsd("admob", Format::Interstitial, 1.0, 0);
    EXPECT_EQ(Total(), std::numeric_limits<std::int64_t>::max());
}

TEST_F(RevenueTrackerTest, ImpressionsNeitherClosedNorPaidAreBookedAtTheCleanUpAfterFiveMinutes) {
    RevenueTracker::TrackImpression("admob", Format::Rewarded, true, "KR");
    // One millisecond short of the limit. The clean-up runs inside TrackImpression, so the banner
    // that follows tests the age and finds the rewarded ad too young.
    platform::DeviceClock::AdvanceMs(5 * 60 * 1000 - 1);
    RevenueTracker::TrackImpression("admob", Format::Banner, false, "KR");
    EXPECT_EQ(Total(), 130);  // Only the banner.
    platform::DeviceClock::AdvanceMs(1);
    RevenueTracker::TrackImpression("admob", Format::Banner, false, "KR");
    // At exactly five minutes the rewarded ad is due. It is booked at its modelled KR value, 4.70
    // / 1000 USD or 4700, next to two banners of 130 each.
    EXPECT_EQ(Total(), 130 + 130 + 4700);
    // The two banners remain: they are kept as impressions even though they were booked at once.
    EXPECT_EQ(RevenueTracker::ImpressionCountForTest(), 2u);
    // A later paid report for the removed impression is booked directly, in full.
    RevenueTracker::TrackPaidUsd("admob", Format::Rewarded, 0.01, 1);
    // With the impression gone there is no 4700 to set off, so the whole 10000 is added.
    EXPECT_EQ(Total(), 130 + 130 + 4700 + 10000);
}

TEST_F(RevenueTrackerTest, AnAccountCreatedTwoDaysBeforeTheFirstServerTimeIsNotANewUser) {
    pexla_test::BringServicesUp();
    // The first server time is 01:00 on 20 December. The account date, a number in the form
    // yyyymmdd, counts from midnight UTC on the 18th, which is 49 hours earlier and too long ago
    // for a new user.
    RevenueTracker::MarkFirstSeenServerTimeIfNeeded(Utc(2026, 12, 20) + 3600000);
    RevenueTracker::ResolveNewUserFromAccountCreationDate(20261218);
    EXPECT_FALSE(TavrinPrefs::GetBool(RevenueTracker::SP_IS_NEW_USER, true));
    RevenueTracker::TrackPaidUsd("max", Format::Interstitial, 0.5, 0);
    const auto events = LtvEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Text(events[0], "is_new_user"), "0");
    EXPECT_EQ(Text(events[0], "days_source"), "account_creation");
    EXPECT_EQ(std::get<std::int64_t>(Param(events[0], "days_since_first_seen")),
              9);  // From 18 to 27 December.
    // The first-seen time is moved back to the account's date, and the day count of the event
    // follows it.
    EXPECT_EQ(TavrinPrefs::GetLong(RevenueTracker::SP_USD_FIRST_SEEN_TS, 0), Utc(2026, 12, 18));

    // Created within a day of the first server time: the player is new.
    RevenueTracker::ResolveNewUserFromAccountCreationDate(20261220);
    EXPECT_TRUE(TavrinPrefs::GetBool(RevenueTracker::SP_IS_NEW_USER, true));
    EXPECT_FALSE(Stored(RevenueTracker::SP_DAYS_SOURCE));
    // Not dates: nothing changes.
    for (int bad : {0, -1, 20261332, 2026121})
        RevenueTracker::ResolveNewUserFromAccountCreationDate(bad);
    EXPECT_EQ(TavrinPrefs::GetLong(RevenueTracker::SP_ACCOUNT_CREATION_MS, 0), Utc(2026, 12, 20));
}

TEST_F(RevenueTrackerTest, LegacyImport) {
    struct Case {
        const char* name;
        float score;
        const char* legacyText;  // Under the previous app's raw preferences; null: none.
        std::int64_t storedTotal;
        std::int64_t oldBuildMicros;
        bool answer;
        std::int64_t total;
        bool newUser;
    };
    // The answer tells whether an old score was found, not whether the total changed: the old
    // build's 700000 is taken over, yet the answer is false and the player stays new. With a score
    // of 1.5 against a stored 2000000, the larger one is kept, not 3500000.
    const Case cases[] = {
        {"larger total wins, not the sum", 1.5f, nullptr, 2000000, 0, true, 2000000, false},
        {"score alone", 1.5f, nullptr, 0, 0, true, 1500000, false},
        {"old build's total", 0.0f, nullptr, 0, 700000, false, 700000, true},
        {"raw text with a comma", 0.0f, "1,25", 0, 0, true, 1250000, false},
        {"raw text with a point", 0.0f, "0.5", 0, 0, true, 500000, false},
        {"unreadable raw text", 0.0f, "abc", 0, 0, false, 0, true},
        {"infinite raw text", 0.0f, "Infinity", 0, 0, false, 0, true},
        {"nothing at all", 0.0f, nullptr, 0, 0, false, 0, true},
    };
    for (const Case& c : cases) {
        ClearBook();
        // The previous app's raw preferences are files of their own, which ClearBook does not
        // reach. Without this, the text of one row would be found again in the next.
        std::filesystem::remove_all(platform::AndroidBridge::SharedPreferencesFolder());
        // Zero in a row means that the key is absent, not that a zero is stored.
        if (c.score > 0)
            TavrinPrefs::SetFloat(RevenueTracker::SP_LEGACY_SCORE, c.score, true);
        if (c.storedTotal > 0)
            TavrinPrefs::SetLong(RevenueTracker::SP_LTV_ADS_USD_MICROS, c.storedTotal, true);
        if (c.oldBuildMicros > 0)
            TavrinPrefs::SetLong(RevenueTracker::SP_ADS_REV_USD_MICROS, c.oldBuildMicros, true);
        if (c.legacyText != nullptr) {
            pexla_test::LegacyPrefsFile().Cipher(RevenueTracker::SP_LEGACY_SCORE, c.legacyText).WriteAs(true);
        }
        EXPECT_EQ(RevenueTracker::MigrateLegacyRevenueScoreIfNeeded(), c.answer) << c.name;
        EXPECT_EQ(Total(), c.total) << c.name;
        EXPECT_EQ(Lifetime(), c.total) << c.name;
        EXPECT_EQ(TavrinPrefs::GetBool(RevenueTracker::SP_IS_NEW_USER, true), c.newUser) << c.name;
        // The mark is set even when nothing usable was found, so an unreadable text is not tried
        // again at each start.
        EXPECT_TRUE(TavrinPrefs::GetBool(RevenueTracker::SP_ADS_REV_USD_MIGRATED, false)) << c.name;
        EXPECT_FALSE(Stored(RevenueTracker::SP_ADS_REV_USD_MICROS)) << c.name;
        // A first-seen time is left behind in every row, including those with nothing to import.
        EXPECT_GT(TavrinPrefs::GetLong(RevenueTracker::SP_USD_FIRST_SEEN_TS, 0), 0) << c.name;
        EXPECT_FALSE(RevenueTracker::MigrateLegacyRevenueScoreIfNeeded()) << c.name;  // Once.
    }
}
