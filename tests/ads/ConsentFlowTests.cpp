// The consent flow over the simulated consent and ad network SDKs: the ad SDK's start after the terms
// gate, consent gathering and its end, the own consent panel and its answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ConsentMonitor.h"
#include "ads/ConsentPanelMgr.h"
#include "ads/GoogleMobileAdsConsentController.h"
#include "ads/GoogleMobileAdsController.h"
#include "core/MainThreadPump.h"
#include "core/PopupQueueMgr.h"
#include "core/TavrinPrefs.h"
#include "core/TermsGate.h"
#include "core/ToastMgr.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "online/TavrinLoginMgr.h"
#include "platform/AdNetworkSdk.h"
#include "platform/ConsentSdk.h"
#include "platform/Settings.h"
#include "progress/UserMgr.h"
#include "tests/core/LogTestSupport.h"

namespace {

using Consent = GoogleMobileAdsConsentController;
using platform::Settings;

// Drives consent gathering and the ad SDK's start frame by frame in a headless engine. The
// settings script what the simulated consent SDK answers; the tests then read its record, the ad
// SDK's counters and the stored preference. A test sets the answers first, accepts the terms,
// makes the controllers and steps a few frames, since the flow moves on only as frames pass. The
// fixture counts the closing event, which marks the end of the whole flow and not just of the
// SDK's form.
class ConsentFlowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pexla_test::ResetHubAndServices();
        MainThreadPump::EnsureRegistered();
        // The handler captures the fixture, so it is registered under this owner and TearDown
        // removes it by the same owner before the fixture goes away.
        Consent::On_ConsentFormClosed.Add([this] { ++formsClosed; }, this);
        Consent::On_ShowConsentPanel.RemoveOwner(this);
    }
    void TearDown() override {
        Consent::On_ConsentFormClosed.RemoveOwner(this);
        pexla_test::ResetHubAndServices();
    }
    // The two persistent controllers, as the splash places them.
    GoogleMobileAdsController* MakeControllers() {
        // The consent controller is placed before the ads controller that relies on its result.
        engine::Object::Create("GoogleMobileAdsConsentController")->AddComponent<Consent>();
        return engine::Object::Create("GoogleMobileAdsController")->AddComponent<GoogleMobileAdsController>();
    }
    void Step(int frames) { app.Step(frames); }

    // Built with the fixture, so the engine is up before SetUp runs and outlives TearDown.
    engine::Headless app;
    int formsClosed = 0;
};

TEST_F(ConsentFlowTest, TheAdSdkStartsOnlyOnceTheTermsAreAccepted) {
    pexla_test::LogCapture log;
    GoogleMobileAdsController* ads = MakeControllers();
    // Thirty frames pass with the terms still open, to show that waiting alone starts nothing.
    Step(30);
    ads->EnsureInitialization();
    ads->EnsureInitialization();
    // The start routine is alive but held at the terms gate, which is why both counters below are
    // still zero.
    EXPECT_TRUE(ads->IsStartRoutineRunning());
    EXPECT_EQ(platform::ConsentSdk::RecordForTest().gathers, 0);
    EXPECT_EQ(platform::AdNetworkSdk::InitializeCallsForTest(), 0);
    TermsGate::Accept();
    Step(4);
    EXPECT_EQ(platform::ConsentSdk::RecordForTest().gathers, 1);  // One routine ran the set-up.
    EXPECT_EQ(platform::AdNetworkSdk::InitializeCallsForTest(), 1);
    EXPECT_TRUE(GoogleMobileAdsController::IsInitialized());
    // No form was asked for here, yet the closing event fires once: it reports that gathering has
    // ended.
    EXPECT_EQ(formsClosed, 1);
    // The test devices go to both SDKs.
    EXPECT_EQ(platform::AdNetworkSdk::TestDeviceIdsForTest().front(), "SIMULATOR");
    EXPECT_EQ(platform::ConsentSdk::RecordForTest().lastRequest.testDeviceHashedIds.front(), "SIMULATOR");
    EXPECT_EQ(
        platform::AdNetworkSdk::TestDeviceIdsForTest(),
        (std::vector<std::string>{"SIMULATOR", "PLACEHOLDER-TEST-DEVICE-1", "PLACEHOLDER-TEST-DEVICE-2"}));
    for (const auto level :
         {platform::LogLevel::Debug, platform::LogLevel::Warning, platform::LogLevel::Error})
        EXPECT_FALSE(log.Has(level, "PLACEHOLDER-TEST-DEVICE"));  // The ids are never logged.
    ads->EnsureInitialization();                                  // Started: nothing more.
    Step(3);
    EXPECT_EQ(platform::ConsentSdk::RecordForTest().gathers, 1);
}

TEST_F(ConsentFlowTest, AnOfflineLaunchStillEndsGatheringAndShowsTheSdksError) {
    // An unknown status together with an update error is what a launch without a network gives.
    Settings::SetForTest("consent.status", "unknown");
    Settings::SetForTest("consent.updateError", "Error making request: offline");
    TermsGate::Accept();
    MakeControllers();
    Step(4);
    EXPECT_EQ(formsClosed, 1);
    // With no answer to go by, personalised ads keep their permissive value and no regulation
    // applies; the SDK's start is what holds ads back.
    EXPECT_TRUE(Consent::GetPersonalizedAds());
    EXPECT_EQ(Consent::GetConsentRegulation(), Consent::ConsentRegulation::NONE);
    EXPECT_FALSE(GoogleMobileAdsController::IsInitialized());  // Ads may not be requested yet.
    const ToastMgr* toasts = ToastMgr::Instance();
    // The toast may be on screen already or still queued after four frames, so both places are
    // searched. The current message's key carries its kind in front, "ERROR|" and then the text,
    // while a waiting entry is compared by its text alone.
    const bool shownOrWaiting =
        toasts->CurrentMessageKey() == std::optional<std::string>("ERROR|Error making request: offline") ||
        (!toasts->WaitingMessages().empty() &&
         toasts->WaitingMessages().front().text == "Error making request: offline");
    EXPECT_TRUE(shownOrWaiting);
}

TEST_F(ConsentFlowTest, AnEuRefusalIsStoredAndAsksForTheOwnPanelOnceAMonitorListens) {
    // A required status makes the SDK show its form, and the scripted answer refuses it.
    Settings::SetForTest("consent.status", "required");
    Settings::SetForTest("consent.formAnswer", "reject");
    TermsGate::Accept();
    MakeControllers();
    Step(4);
    EXPECT_EQ(platform::ConsentSdk::RecordForTest().consentFormsShown, 1);
    EXPECT_EQ(Consent::GetConsentRegulation(), Consent::ConsentRegulation::EU);
    EXPECT_FALSE(Consent::GetPersonalizedAds());
    // The fallback passed in is true, so a false result can only come from the stored value.
    EXPECT_FALSE(TavrinPrefs::GetBool(Consent::SP_PERSONALIZED_ADS, true));  // Kept for the next launch.
    EXPECT_EQ(formsClosed, 0);  // The flow waits for the panel's answer.
    EXPECT_FALSE(GoogleMobileAdsController::IsInitialized());

    // Nobody listened in the splash: the request waits for the menu's monitor.
    engine::Object* panel = engine::Object::Create("ConsentPanel");
    panel->AddComponent<ConsentPanelMgr>();
    // The panel starts hidden, so finding it active later shows that the popup queue opened it.
    panel->SetActive(false);
    engine::Object* monitorObject = engine::Object::Create("ConsentMonitor");
    monitorObject->SetActive(false);  // Wakes with its panel set, as a scene builds it.
    monitorObject->AddComponent<ConsentMonitor>()->consentPanel = panel;
    monitorObject->SetActive(true);
    Step(2);
    EXPECT_EQ(PopupQueueMgr::Instance()->ActivePanel(), panel);
    EXPECT_TRUE(panel->ActiveSelf());
    // Opening the panel used the request up; a second monitor would find nothing to take.
    EXPECT_FALSE(Consent::TakePendingConsentPanelRequest());  // Taken once.
}

TEST_F(ConsentFlowTest, ARefusalOnThePanelResetsThePlayerAndStartsTheAdsNonPersonalised) {
    Settings::SetForTest("consent.status", "required");
    Settings::SetForTest("consent.formAnswer", "reject");
    // A player id and a saved login step are planted so that the reset after the refusal can be
    // seen: 77 becomes 0 and the step's key disappears.
    UserMgr::SetUserGameID(77, std::string("Ann"));
    TavrinPrefs::SetInt(TavrinLoginMgr::SP_STEP, 3, true);
    TermsGate::Accept();
    MakeControllers();
    engine::Object* panel = engine::Object::Create("ConsentPanel");
    ConsentPanelMgr* consentPanel = panel->AddComponent<ConsentPanelMgr>();
    // This monitor exists before any frame runs, so it hears the request directly and the panel is
    // open within the four frames below.
    engine::Object::Create("ConsentMonitor")->AddComponent<ConsentMonitor>()->consentPanel = panel;
    Step(4);
    ASSERT_TRUE(panel->ActiveSelf());

    // This is the answer the flow has been waiting for. It ends gathering, so the closing event
    // fires for the first time and the ad SDK may start.
    consentPanel->DoNotConsent_OnClick();
    Step(3);
    EXPECT_EQ(UserMgr::GetUserGameID(), 0);
    EXPECT_FALSE(TavrinPrefs::GetString(TavrinLoginMgr::SP_STEP, std::nullopt).has_value());
    EXPECT_TRUE(ConsentPanelMgr::IsConsentShown());
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(formsClosed, 1);
    // A refusal does not keep ads off: the SDK starts, with personalised ads still false.
    EXPECT_TRUE(GoogleMobileAdsController::IsInitialized());
    EXPECT_FALSE(Consent::GetPersonalizedAds());
}

TEST_F(ConsentFlowTest, ConsentingAgainOnThePanelShowsTheFormAgainInTheEu) {
    Settings::SetForTest("consent.status", "required");
    Settings::SetForTest("consent.formAnswer", "reject");
    TermsGate::Accept();
    MakeControllers();
    engine::Object* panel = engine::Object::Create("ConsentPanel");
    ConsentPanelMgr* consentPanel = panel->AddComponent<ConsentPanelMgr>();
    engine::Object::Create("ConsentMonitor")->AddComponent<ConsentMonitor>()->consentPanel = panel;
    Step(4);
    // The answer has to change before the click, because the click resets the SDK's consent and
    // brings up its form again.
    Settings::SetForTest("consent.formAnswer", "accept");
    consentPanel->Consent_OnClick();
    Step(4);
    EXPECT_EQ(platform::ConsentSdk::RecordForTest().resets, 1);
    // One form came from the first gathering and one from the click.
    EXPECT_EQ(platform::ConsentSdk::RecordForTest().consentFormsShown, 2);
    EXPECT_TRUE(Consent::GetPersonalizedAds());
    // The fallback is false this time, so true proves that the new decision replaced the stored
    // refusal.
    EXPECT_TRUE(TavrinPrefs::GetBool(Consent::SP_PERSONALIZED_ADS, false));
    // The first round stopped at the own panel without closing, so the closing event belongs to
    // the second round alone.
    EXPECT_EQ(formsClosed, 1);
}

TEST_F(ConsentFlowTest, TheUsRuleAllowsPersonalisedAdsUnlessTheGppStringRefuses) {
    struct Case {
        const char* gpp;
        bool personalised;
    };
    // The status is the same in each case and only the GPP string differs, so the string alone
    // decides the outcome.
    for (const Case& c : {Case{"DBABL~BVQqAAAAAg", true}, Case{"DBABL~BVQVAAAAAg", false}, Case{"", true}}) {
        SCOPED_TRACE(c.gpp);
        // The controller and the SDK both keep results between cases. They are reset before the
        // settings are written, so that each round decides afresh.
        Consent::ResetForTest();
        platform::ConsentSdk::ResetForTest();
        platform::ConsentSdk::Reset();  // No strings from the case before.
        // Consent that is not required, together with required privacy options, is what selects
        // the US rule.
        Settings::SetForTest("consent.status", "notRequired");
        Settings::SetForTest("consent.privacyOptionsRequired", "true");
        Settings::SetForTest("consent.gppString", c.gpp);
        // Called directly, with no controllers made, so the terms gate plays no part and only the
        // gathering is tested.
        Consent::GatherConsent(nullptr);
        Step(2);
        EXPECT_EQ(Consent::GetConsentRegulation(), Consent::ConsentRegulation::US);
        EXPECT_EQ(Consent::GetPersonalizedAds(), c.personalised);
    }
}

}  // namespace
