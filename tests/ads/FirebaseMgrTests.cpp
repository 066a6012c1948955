// The analytics front: readiness, the consent switch, event naming, breadcrumbs, exception reports and
// typed remote values, over the simulated services.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ads/FirebaseMgr.h"
#include "ads/GoogleMobileAdsConsentController.h"
#include "core/TavrinPrefs.h"
#include "engine/Object.h"
#include "platform/Files.h"
#include "platform/Settings.h"
#include "tests/core/LogTestSupport.h"
#include "tests/fixtures/TestEnvironment.h"

using pexla_test::LogCapture;
using platform::LogLevel;
using Keys = FirebaseMgr::RemoteConfigKeys;

namespace {

// Calls the analytics front as the game does and reads the outcome from the simulated services:
// events and user properties from analytics, breadcrumbs and reports from the crash reporter,
// values from remote config. What a test wants the services to serve or fail at start-up is set
// first, then frames are stepped until the front is ready, because calls made earlier are dropped.
// The services and the front hold state for the whole process, so the fixture resets them before
// and after each test.
class FirebaseMgrTest : public ::testing::Test {
  protected:
    void SetUp() override { pexla_test::ResetHubAndServices(); }
    void TearDown() override { pexla_test::ResetHubAndServices(); }

    // Gives the names in the order the events were sent, so a test can compare the whole sequence
    // and notice extra or missing events.
    static std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const auto& event : platform::AnalyticsService::Instance().Events())
            names.push_back(event.name);
        return names;
    }
    static std::vector<std::string> Breadcrumbs() { return platform::CrashReporter::Instance().Logs(); }
};

}  // namespace

TEST_F(FirebaseMgrTest, ReadinessSetsPropertiesHandsOverDefaultsAndActivates) {
    int ready = 0, activated = 0;
    // The handlers are added before the first use of the front, so neither event can fire unheard.
    FirebaseMgr::OnFirebaseReady.Add([&] { ++ready; });
    FirebaseMgr::OnRemoteConfigActivated.Add([&] { ++activated; });
    FirebaseMgr& front = FirebaseMgr::Instance();
    EXPECT_EQ(front.GetObject()->Name(), "FirebaseMgr");
    // Both calls come before readiness. The empty lists checked later show that they are dropped,
    // not held back and sent.
    front.LogSkanEvent_tvr("level_completed", {});
    front.LogCrashlyticsBreadcrumb("too early");
    EXPECT_FALSE(FirebaseMgr::IsFirebaseReady());

    // Readiness takes several frames: the dependency check, the defaults, the fetch and the
    // activation finish one after another.
    pexla_test::StepFrames(6);
    EXPECT_TRUE(FirebaseMgr::IsFirebaseReady());
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(activated, 1);
    EXPECT_TRUE(EventNames().empty());  // Nothing sent before readiness is queued.
    EXPECT_TRUE(Breadcrumbs().empty());
    EXPECT_EQ(platform::AnalyticsService::Instance().UserProperties().at("is_beta"), "0");
    EXPECT_TRUE(platform::AnalyticsService::Instance().IsCollectionEnabled());
    EXPECT_TRUE(platform::CrashReporter::Instance().IsCollectionEnabled());
    // One fetch was made, with a minimum interval of twelve hours: 12 * 3600 * 1000 = 43,200,000
    // milliseconds.
    EXPECT_EQ(platform::RemoteConfigService::Instance().FetchIntervals(),
              (std::vector<std::int64_t>{12LL * 3600 * 1000}));
    EXPECT_EQ(platform::AnalyticsApp::CheckCount(), 1);

    const auto defaults = platform::RemoteConfigService::Instance().Defaults();
    // Every declared key must hand over a default. A key added without one would make the counts
    // differ.
    ASSERT_EQ(defaults.size(), Keys::All.size());
    EXPECT_EQ(std::get<std::int64_t>(defaults.at("ads_nofill_event_threshold")), 25);  // int handed as int64.
    EXPECT_EQ(std::get<double>(defaults.at("ads_ltv_event_threshold_usd")), 0.1);
    EXPECT_EQ(std::get<std::string>(defaults.at("url_image_root")), "");
}

TEST_F(FirebaseMgrTest, SecondCopyDestroysItself) {
    FirebaseMgr& first = FirebaseMgr::Instance();
    engine::Object* other = engine::Object::Create("AnotherFront");
    other->AddComponent<FirebaseMgr>();
    // The object is active, so the component wakes as it is added and the copy is gone before any
    // frame runs. The whole object goes, not just the component.
    EXPECT_TRUE(other->IsDestroyed());
    EXPECT_EQ(&FirebaseMgr::Instance(), &first);
}

TEST_F(FirebaseMgrTest, AnInactiveCopyIsNotTakenForTheLiveOne) {
    // A copy that never wakes would never start the dependency check: the services would stay off all run.
    engine::Object* parked = engine::Object::Create("ParkedFront");
    // Made inactive before the component is added, so that the copy does not wake.
    parked->SetActive(false);
    parked->AddComponent<FirebaseMgr>();
    FirebaseMgr& front = FirebaseMgr::Instance();
    // The lookup passes over the parked copy and brings up a front of its own, which then becomes
    // ready.
    EXPECT_NE(front.GetObject(), parked);
    pexla_test::StepFrames(6);
    EXPECT_TRUE(FirebaseMgr::IsFirebaseReady());
    parked->SetActive(true);  // Waking beside the live copy, it destroys itself.
    EXPECT_TRUE(parked->IsDestroyed());
    EXPECT_EQ(&FirebaseMgr::Instance(), &front);
}

TEST_F(FirebaseMgrTest, EventNamesGetThePrefixOnce) {
    pexla_test::BringServicesUp();
    FirebaseMgr& front = FirebaseMgr::Instance();
    // Names are trimmed first and prefixed afterwards, giving "tvr_tutorial_started".
    front.LogAnalyticsEvent_tvr("  tutorial_started ");
    // The prefix is recognised whatever its case, so this name keeps its capitals and gets no
    // second prefix.
    front.LogAnalyticsEvent_tvr("TVR_Games_Won_3");
    // A name that is empty once trimmed sends nothing. Six calls in this test therefore leave four
    // events.
    front.LogAnalyticsEvent_tvr(" \t ");
    front.LogAnalyticsEvent_tvr("");
    front.LogSkanEvent_tvr("tvr_level_completed", {{"game_mode", "map"}, {"difficulty", std::int64_t{2}}});
    // The hint button's event goes through the front with its name and parameter as they stand.
    front.LogAnalyticsEvent_tvr("tvr_btn_hint", {{"Action_Buttons", "Hint"}});
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"tvr_tutorial_started", "TVR_Games_Won_3",
                                                      "tvr_level_completed", "tvr_btn_hint"}));
    const auto events = platform::AnalyticsService::Instance().Events();
    // The sizes are asserted, not just expected, because the next lines index into the parameters
    // and must not run on a shorter list.
    ASSERT_EQ(events[2].parameters.size(), 2u);
    EXPECT_EQ(std::get<std::int64_t>(events[2].parameters[1].value), 2);
    ASSERT_EQ(events[3].parameters.size(), 1u);
    EXPECT_EQ(events[3].parameters[0].name, "Action_Buttons");
    EXPECT_EQ(std::get<std::string>(events[3].parameters[0].value), "Hint");

    // Sent events are also written to a file in the data directory, and the last of them must have
    // arrived there.
    const auto lines =
        platform::Files::ReadAll(pexla_test::DataDir() / platform::AnalyticsService::FileName());
    ASSERT_TRUE(lines.has_value());
    EXPECT_NE(lines->find("\"tvr_btn_hint\""), std::string::npos);
}

TEST_F(FirebaseMgrTest, RefusedConsentStopsOrdinaryEventsOnly) {
    // The refusal is stored before the services come up because the decision is read once and then
    // kept; written later it would have no effect.
    TavrinPrefs::SetBool(GoogleMobileAdsConsentController::SP_PERSONALIZED_ADS, false, true);
    pexla_test::BringServicesUp();
    FirebaseMgr& front = FirebaseMgr::Instance();
    // An ordinary event and a user property are both held back by the refusal, with or without
    // parameters.
    front.LogAnalyticsEvent_tvr("tvr_games_won_1");
    front.LogAnalyticsEvent_tvr("tvr_btn_hint", {{"Action_Buttons", "Hint"}});
    front.SetUserProperty_tvr("tutorial_choice", "basic");
    for (const char* name :
         {"tvr_level_completed", "tvr_interstitial_shown", "tvr_rewarded_shown", "tvr_ltv"}) {
        // These four names go through the other call, which a refusal does not stop.
        front.LogSkanEvent_tvr(name, {});
    }
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"tvr_level_completed", "tvr_interstitial_shown",
                                                      "tvr_rewarded_shown", "tvr_ltv"}));
    EXPECT_TRUE(platform::AnalyticsService::Instance().UserProperties().empty());  // Not even is_beta.
}

TEST_F(FirebaseMgrTest, UserPropertiesTrimNamesAndSendAbsentValuesEmpty) {
    pexla_test::BringServicesUp();
    FirebaseMgr& front = FirebaseMgr::Instance();
    front.SetUserProperty_tvr("  onboarding_variant ", "control");
    // An absent value is sent as empty text, so the property still exists and reads as "".
    front.SetUserProperty_tvr("tutorial_result", std::nullopt);
    // A name of blanks alone is ignored. The two valid names and is_beta make the three properties
    // counted below.
    front.SetUserProperty_tvr("   ", "ignored");
    const auto properties = platform::AnalyticsService::Instance().UserProperties();
    EXPECT_EQ(properties.size(), 3u);  // With is_beta.
    EXPECT_EQ(properties.at("onboarding_variant"), "control");
    EXPECT_EQ(properties.at("tutorial_result"), "");
}

TEST_F(FirebaseMgrTest, ServiceFailuresAreReportedNotThrown) {
    pexla_test::BringServicesUp();
    // Analytics now fails on each send. The call below must return normally and leave one report
    // with the crash reporter.
    platform::AnalyticsService::Instance().SetFailForTest(true);
    FirebaseMgr::Instance().LogAnalyticsEvent_tvr("x");
    ASSERT_EQ(platform::CrashReporter::Instance().Reports().size(), 1u);
}

TEST_F(FirebaseMgrTest, BreadcrumbsAreCleanedAndCut) {
    pexla_test::BringServicesUp();
    FirebaseMgr& front = FirebaseMgr::Instance();
    // The limit is 220 UTF-16 units, not bytes. This text sits right on it and the next is one
    // over.
    const std::string exact(220, 'a');
    const std::string over(221, 'b');
    // 219 letters and an emoji (two units): the emoji would straddle the limit, so it goes with the cut.
    const std::string straddling = std::string(219, 'c') + "\xF0\x9F\x99\x82";
    // 217 letters, an accented letter (one unit, two bytes) and an emoji: 220 units in 223 bytes, kept whole.
    const std::string accented = std::string(217, 'd') + "\xC3\xA9" + "\xF0\x9F\x99\x82";
    // The literal is read as C text and ends at its embedded zero, so "x" never arrives. The tab
    // becomes one space, the line break's two characters become two, and the outer blanks are
    // trimmed.
    front.LogCrashlyticsBreadcrumb("  board_complete\tmode:1\r\nlevel:3\0x  ");
    // With its length given, the view keeps the zero byte inside, and the clean-up turns that into
    // a space.
    front.LogCrashlyticsBreadcrumb(std::string_view("a\0b", 3));
    front.LogCrashlyticsBreadcrumb(exact);
    // Cut to 220 letters and then given three dots, so the stored text is 223 characters long: the
    // limit applies to what is kept, not to the result.
    front.LogCrashlyticsBreadcrumb(over);
    front.LogCrashlyticsBreadcrumb(straddling);
    front.LogCrashlyticsBreadcrumb(accented);
    // Nothing is left after cleaning, so neither this call nor the next writes a breadcrumb. Eight
    // calls give six entries.
    front.LogCrashlyticsBreadcrumb("\t\r\n \t");
    front.LogCrashlyticsBreadcrumb("");
    EXPECT_EQ(Breadcrumbs(), (std::vector<std::string>{"board_complete mode:1  level:3", "a b", exact,
                                                       std::string(220, 'b') + "...",
                                                       std::string(219, 'c') + "...", accented}));
}

TEST_F(FirebaseMgrTest, RepeatedBreadcrumbsWaitTwoSeconds) {
    pexla_test::BringServicesUp();
    FirebaseMgr& front = FirebaseMgr::Instance();
    front.LogCrashlyticsBreadcrumb("dc_open stage:map");  // 0.0 s
    pexla_test::StepFrames(3);                            // 1.5 s
    // Only 1.5 seconds after the first, so this repeat is dropped. The different text after it
    // passes, as each text has its own window.
    front.LogCrashlyticsBreadcrumb("dc_open stage:map");
    front.LogCrashlyticsBreadcrumb("dc_open stage:other");
    pexla_test::StepFrames(1, 0.625);  // 2.125 s
    // Accepted at 2.125 seconds because the window runs from the last written copy. Had the
    // dropped repeat at 1.5 seconds restarted it, only 0.625 seconds would have passed and this
    // one would be dropped too.
    front.LogCrashlyticsBreadcrumb("dc_open stage:map");
    EXPECT_EQ(Breadcrumbs(),
              (std::vector<std::string>{"dc_open stage:map", "dc_open stage:other", "dc_open stage:map"}));

    // Written every second, a text goes out every two seconds.
    std::vector<int> writtenAt;
    for (int second = 0; second < 6; ++second) {
        // The count before and after the call tells whether this second's text was written or
        // dropped.
        const std::size_t before = Breadcrumbs().size();
        front.LogCrashlyticsBreadcrumb("winpanel_show mode:2");
        if (Breadcrumbs().size() > before)
            writtenAt.push_back(second);
        // Two frames of half a second make one second. The writes at 0, 2 and 4 show that a gap of
        // exactly two seconds is already enough.
        pexla_test::StepFrames(2);
    }
    EXPECT_EQ(writtenAt, (std::vector<int>{0, 2, 4}));
}

TEST_F(FirebaseMgrTest, TheRepeatFilterKeepsOnlyTheTextsInsideItsWindow) {
    pexla_test::BringServicesUp();
    FirebaseMgr& front = FirebaseMgr::Instance();
    for (int i = 0; i < 200; ++i) {
        // The number makes each text different, so the filter drops none and all 200 must be
        // written.
        front.LogCrashlyticsBreadcrumb("level_open id:" + std::to_string(i));
        if (i % 10 == 9)
            pexla_test::StepFrames(1);  // Half a second for every ten texts.
    }
    // Ten texts each half second put 40 inside a two-second window, so 80 is two windows' worth.
    // Without clearing out old entries the filter would grow for as long as the game runs.
    EXPECT_LE(FirebaseMgr::RecentMessageCountForTest(), 80u);  // Two windows' worth at most, not 200.
    EXPECT_EQ(Breadcrumbs().size(), 200u);
}

TEST_F(FirebaseMgrTest, ExceptionReportsShareTheDuplicateWindow) {
    pexla_test::BringServicesUp();
    FirebaseMgr& front = FirebaseMgr::Instance();
    front.LogException(std::make_exception_ptr(std::runtime_error("a")), "LevelData.ReadData");
    // The same context inside the window adds no second breadcrumb, although the exception
    // differs.
    front.LogException(std::make_exception_ptr(std::runtime_error("b")), "LevelData.ReadData");
    // A blank context leaves no breadcrumb, but its exception is still reported. Only breadcrumbs
    // are filtered; all three reports go out.
    front.LogException(std::make_exception_ptr(std::runtime_error("c")), "  ");
    EXPECT_EQ(Breadcrumbs(), (std::vector<std::string>{"LevelData.ReadData"}));
    EXPECT_EQ(platform::CrashReporter::Instance().Reports().size(), 3u);
}

TEST_F(FirebaseMgrTest, AFailingCrashReporterOnlyWritesToTheDeviceLog) {
    pexla_test::BringServicesUp();
    // Set after the services are up, so that start-up is not affected and only the two calls below
    // meet the failure.
    platform::CrashReporter::Instance().SetFailForTest(true);
    LogCapture log;
    FirebaseMgr::Instance().LogCrashlyticsBreadcrumb("ads stage:load");
    // Goes through the game's general handler, which passes the exception on to the front.
    Tavrin::HandleException(std::runtime_error("boom"), "ctx");
    EXPECT_TRUE(log.Has(LogLevel::Error, "FirebaseMgr: breadcrumb failed"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "FirebaseMgr: exception report failed"));
    // Exactly one line for each failure: reporting a failed report to the same reporter would go
    // round in circles.
    EXPECT_EQ(log.Lines(LogLevel::Error).size(), 2u);
}

TEST_F(FirebaseMgrTest, FailedDependencyCheckLeavesEverythingOff) {
    // The status has to be in place before the front starts, since the check runs once.
    platform::AnalyticsApp::SetDependencyStatusForTest(
        platform::AnalyticsApp::DependencyStatus::UnavailableMissing);
    bool ready = false;
    FirebaseMgr::OnFirebaseReady.Add([&] { ready = true; });
    LogCapture log;
    pexla_test::BringServicesUp();
    // Four more frames give a second check the time to happen, if there were one.
    pexla_test::StepFrames(4);
    EXPECT_FALSE(FirebaseMgr::IsFirebaseReady());
    EXPECT_FALSE(ready);
    EXPECT_EQ(platform::AnalyticsApp::CheckCount(), 1);  // Not retried.
    EXPECT_TRUE(
        log.Has(LogLevel::Error, "TVR: Could not resolve all service dependencies: UnavailableMissing"));
    // Values can be read even with the services off; the key's own default answers.
    EXPECT_EQ(FirebaseMgr::GetRemoteConfigValue(Keys::AdsPreferredNetwork), 1);
}

TEST_F(FirebaseMgrTest, RemoteConfigFailuresLeaveTheDefaults) {
    struct Case {
        const char* setting;
        const char* warning;
    };
    // Three steps run in order, setting the defaults, fetching and activating, and each case makes
    // one of them fail.
    for (const Case& c : {Case{"simRemoteConfigDefaults", "TVR: Remote Config defaults failed."},
                          Case{"simRemoteConfigFetch", "TVR: Remote Config fetch failed."},
                          Case{"simRemoteConfigActivate", "TVR: Remote Config activate failed."}}) {
        pexla_test::ResetHubAndServices();
        for (const char* setting :
             {"simRemoteConfigDefaults", "simRemoteConfigFetch", "simRemoteConfigActivate"}) {
            // The wanted step is faulted and the other two are set to "ok". One side is made a
            // std::string so that the texts are compared, not the pointers.
            platform::Settings::SetForTest(setting, setting == std::string(c.setting) ? "faulted" : "ok");
        }
        // The served 2 differs from the default of 1, so reading 1 afterwards proves that the
        // served value did not get through.
        platform::RemoteConfigService::Instance().SetServedValuesForTest(
            {{"ads_preferred_network", std::int64_t{2}}});
        int activated = 0;
        FirebaseMgr::OnRemoteConfigActivated.Add([&] { ++activated; });
        LogCapture log;
        pexla_test::BringServicesUp();
        EXPECT_TRUE(log.Has(LogLevel::Warning, c.warning)) << c.setting;
        // A failure at any of the three steps means the activation event is not raised.
        EXPECT_EQ(activated, 0);
        EXPECT_EQ(FirebaseMgr::GetRemoteConfigValue(Keys::AdsPreferredNetwork), 1) << c.setting;
    }
}

TEST_F(FirebaseMgrTest, TypedRemoteValuesFallBackToTheirDefaults) {
    EXPECT_EQ(FirebaseMgr::GetRemoteConfigValue(Keys::AdsNoFillEventThreshold), 25);  // Before readiness.
    EXPECT_DOUBLE_EQ(FirebaseMgr::GetRemoteConfigValue(Keys::AdsLtvEventThresholdUsd), 0.1);
    EXPECT_NE(FirebaseMgr::GetRemoteConfigValue(Keys::AdsEcpmFallback).find("\"ROW\""), std::string::npos);

    // The served values are mismatched on purpose: text where a number is expected, numbers too
    // large for int, and a number written as text.
    platform::RemoteConfigService::Instance().SetServedValuesForTest({
        {"ads_preferred_network", std::int64_t{2}},
        {"ads_nofill_event_threshold", std::string("many")},
        {"ads_allow_interstitial_after_total_won", std::int64_t{3000000000}},
        {"ads_allow_banner_after_total_won", 1e300},
        {"ads_ltv_event_threshold_usd", std::string("0.25")},
        {"url_image_root", std::string("abc]def]ghi")},
    });
    pexla_test::BringServicesUp();
    EXPECT_EQ(FirebaseMgr::GetRemoteConfigValue(Keys::AdsPreferredNetwork), 2);
    // "many" cannot be read as a number, so the default of 25 stands.
    EXPECT_EQ(FirebaseMgr::GetRemoteConfigValue(Keys::AdsNoFillEventThreshold), 25);
    // 3,000,000,000 is above the largest int, 2,147,483,647. The result is the default of 0, not a
    // wrapped or clipped number; 1e300 below goes the same way.
    EXPECT_EQ(FirebaseMgr::GetRemoteConfigValue(Keys::AdsAllowInterstitialAfterTotalWon), 0);
    EXPECT_EQ(FirebaseMgr::GetRemoteConfigValue(Keys::AdsAllowBannerAfterTotalWon), 0);
    // Text that holds a number is converted, so "0.25" is accepted for a double.
    EXPECT_DOUBLE_EQ(FirebaseMgr::GetRemoteConfigValue(Keys::AdsLtvEventThresholdUsd), 0.25);
    EXPECT_EQ(FirebaseMgr::GetRemoteConfigValue(Keys::UrlImageRoot), "abc]def]ghi");
    // Keys the service holds only as defaults read as their defaults.
    EXPECT_NE(FirebaseMgr::GetRemoteConfigValue(Keys::AdsEcpmFallback).find("\"usd_to_eur\":0.92"),
              std::string::npos);

    // A null key is allowed and gives the type's empty value, 0 for numbers and "" for text.
    const FirebaseMgr::RemoteConfigKey<int>* none = nullptr;
    EXPECT_EQ(FirebaseMgr::GetRemoteConfigValue(none), 0);
    const FirebaseMgr::RemoteConfigKey<std::string>* noText = nullptr;
    EXPECT_EQ(FirebaseMgr::GetRemoteConfigValue(noText), "");

    // Typed keys of the other kinds the front supports.
    const FirebaseMgr::RemoteConfigKey<float> asFloat{"ads_ltv_event_threshold_usd", 9.0f};
    // The same served values are read here through keys of other types: the key's type, not the
    // stored one, decides the conversion. 1e300 does not fit a float, so its default of 9 stands.
    const FirebaseMgr::RemoteConfigKey<float> hugeFloat{"ads_allow_banner_after_total_won", 9.0f};
    const FirebaseMgr::RemoteConfigKey<std::int64_t> asLong{"ads_allow_interstitial_after_total_won", -1};
    const FirebaseMgr::RemoteConfigKey<bool> asBool{"ads_nofill_event_threshold", true};
    EXPECT_FLOAT_EQ(FirebaseMgr::GetRemoteConfigValue(asFloat), 0.25f);
    EXPECT_FLOAT_EQ(FirebaseMgr::GetRemoteConfigValue(hugeFloat), 9.0f);
    // The number that was too large for an int fits in 64 bits and comes back unchanged.
    EXPECT_EQ(FirebaseMgr::GetRemoteConfigValue(asLong), 3000000000);
    // "many" is no boolean either, so the default of true is returned.
    EXPECT_TRUE(FirebaseMgr::GetRemoteConfigValue(asBool));

    platform::RemoteConfigService::Instance().SetFailReadsForTest(true);
    EXPECT_EQ(FirebaseMgr::GetRemoteConfigValue(Keys::AdsPreferredNetwork), 1);
    // One report in all, from the failed read. The values that could not be converted earlier fell
    // back without a report.
    EXPECT_EQ(platform::CrashReporter::Instance().Reports().size(), 1u);
}

TEST_F(FirebaseMgrTest, RemoteValuesComeFromTheServedFile) {
    const std::filesystem::path file = pexla_test::DataDir() / "remote_config.json";
    // The file has to exist before the services come up, because the fetch reads it then.
    ASSERT_TRUE(platform::Files::AtomicWrite(
        file, R"({"ads_preferred_network": 2, "ads_ltv_event_threshold_usd": 0.5})"));
    pexla_test::BringServicesUp();
    EXPECT_EQ(FirebaseMgr::GetRemoteConfigValue(Keys::AdsPreferredNetwork), 2);
    EXPECT_DOUBLE_EQ(FirebaseMgr::GetRemoteConfigValue(Keys::AdsLtvEventThresholdUsd), 0.5);

    // A malformed file faults the fetch of a later run; the defaults stay.
    pexla_test::ResetHubAndServices();
    // The reset stands for a new start of the game. The earlier 2 must not survive it, so the
    // broken file leaves the default of 1.
    ASSERT_TRUE(platform::Files::AtomicWrite(file, "{ not json"));
    LogCapture log;
    pexla_test::BringServicesUp();
    EXPECT_TRUE(log.Has(LogLevel::Warning, "TVR: Remote Config fetch failed."));
    EXPECT_EQ(FirebaseMgr::GetRemoteConfigValue(Keys::AdsPreferredNetwork), 1);
}

TEST_F(FirebaseMgrTest, TheCarriedDefaultsFileServesEveryKeyReadably) {
    // Nothing is served here, so the values below are what the defaults give once the services are
    // up.
    pexla_test::BringServicesUp();
    EXPECT_EQ(FirebaseMgr::GetRemoteConfigValue(Keys::AdsPreferredNetwork), 1);
    EXPECT_EQ(FirebaseMgr::GetRemoteConfigValue(Keys::AdsNoFillEventThreshold), 25);
    EXPECT_DOUBLE_EQ(FirebaseMgr::GetRemoteConfigValue(Keys::AdsLtvEventThresholdUsd), 0.1);
}

// Uses no fixture, so it depends on finding no stored refusal and no earlier cached decision. The
// first read finds nothing stored, takes true and keeps it; the false written afterwards is not
// seen again in this process.
TEST(GoogleMobileAdsConsentController, PersonalizedAdsDecisionIsStoredAndCached) {
    EXPECT_TRUE(GoogleMobileAdsConsentController::GetPersonalizedAds());
    TavrinPrefs::SetBool(GoogleMobileAdsConsentController::SP_PERSONALIZED_ADS, false, true);
    EXPECT_TRUE(GoogleMobileAdsConsentController::GetPersonalizedAds());  // Read once per process.
}
