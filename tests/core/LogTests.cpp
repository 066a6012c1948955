// The logging hub and the exception reporter: prefixes, the debug switch, re-titling of reports, reports
// made before the crash reporter is ready, the install store and the build code.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/CryptoMgr.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "engine/Guard.h"
#include "platform/PreferenceBackend.h"
#include "platform/Settings.h"
#include "progress/UserMgr.h"
#include "tests/core/LogTestSupport.h"

using pexla_test::LogCapture;
using platform::LogLevel;

namespace {

// These tests drive the static Tavrin hub and read what comes out at its two ends, the device log
// and the crash reporter. A LogCapture collects the log lines, while BringServicesUp steps frames
// until the crash reporter accepts reports. Before that point, or in test mode, a report appears
// as an error line instead. The hub and the services are static, so the fixture resets them both
// before and after each test.
class LogTest : public ::testing::Test {
  protected:
    void SetUp() override { pexla_test::ResetHubAndServices(); }
    void TearDown() override { pexla_test::ResetHubAndServices(); }
};

// Returns the exception chain of the single report expected, outermost exception first. A
// different number of reports fails the test without stopping it, because a fatal gtest assertion
// cannot be used in a function that returns a value. With no report the chain is empty, so callers
// check its size before they index it.
std::vector<platform::CrashReporter::ExceptionInfo> OnlyReportChain() {
    const std::vector<platform::CrashReporter::Report> reports =
        platform::CrashReporter::Instance().Reports();
    EXPECT_EQ(reports.size(), 1u);
    return reports.empty() ? std::vector<platform::CrashReporter::ExceptionInfo>{} : reports.front().chain;
}

}  // namespace

// A tag that already begins with TVR stays as it is, and another tag gets a prefix that depends on
// the level: TVR_ for debug and warning, "TVR: " for error. Lines without a tag differ in their
// spacing as well: "TVR :plain" for debug, "TVR: plain" for warning and "TVR : plain" for error.
// The comparison is exact, so changing a single space in the hub fails here.
TEST_F(LogTest, PrefixesFollowTagAndLevel) {
    Tavrin::TEST_MODE = true;  // Debug lines are written.
    LogCapture log;
    Tavrin::LogD("kvx.asw_WSMgr", "d");
    Tavrin::LogW("kvx.asw_WSMgr", "w");
    Tavrin::LogE("kvx.asw_WSMgr", "e");
    Tavrin::LogD("TVR_Board", "d");
    Tavrin::LogW("TVRx", "w");
    Tavrin::LogE("TVR", "e");
    Tavrin::LogD("plain");
    Tavrin::LogW("plain");
    Tavrin::LogE("plain");
    Tavrin::LogD("TVR own");
    Tavrin::LogE("TVR own");
    EXPECT_EQ(log.Lines(LogLevel::Debug),
              (std::vector<std::string>{"TVR_kvx.asw_WSMgr: d", "TVR_Board: d", "TVR :plain", "TVR own"}));
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              (std::vector<std::string>{"TVR_kvx.asw_WSMgr: w", "TVRx: w", "TVR: plain"}));
    EXPECT_EQ(log.Lines(LogLevel::Error),
              (std::vector<std::string>{"TVR: kvx.asw_WSMgr: e", "TVR: e", "TVR : plain", "TVR own"}));
}

// Outside test mode a debug line is written only when the stored alternative id equals the one in
// the settings. The steps go through no id at all, an id with an empty setting, a different id and
// finally the same id, and only the last one writes. Warnings do not depend on this.
TEST_F(LogTest, DebugLinesOnlyForTheNamedPlayerInTheShippedBuild) {
    LogCapture log;
    Tavrin::LogD("tag", "nobody named");
    Tavrin::LogW("tag", "warning");
    EXPECT_TRUE(log.Lines(LogLevel::Debug).empty());
    EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 1u);

    const std::string id = CryptoMgr::EncryptECB("player@example.com");
    // The stored id is itself the enciphered text, and the setting holds the same form, so the two
    // can be compared without deciphering either.
    TavrinPrefs::SetString(UserMgr::SP_ALTERNATIVE_ID, id, false);
    Tavrin::LogD("tag", "setting empty");
    platform::Settings::SetForTest("VERBOSE_LOG_ALTERNATIVE_ID", CryptoMgr::EncryptECB("other@example.com"));
    Tavrin::LogD("tag", "other player");
    platform::Settings::SetForTest("VERBOSE_LOG_ALTERNATIVE_ID", id);
    Tavrin::LogD("tag", "named player");
    EXPECT_EQ(log.Lines(LogLevel::Debug), (std::vector<std::string>{"TVR_tag: named player"}));
}

TEST_F(LogTest, DamagedAlternativeIdIsRepairedOnceWithoutRecursion) {
    platform::Settings::SetForTest("VERBOSE_LOG_ALTERNATIVE_ID", "someone");
    // The store needs one entry that this passphrase can read. If the damaged id were the only
    // entry, the passphrase would be taken for the wrong one, and the store would then keep the
    // entry instead of deleting it.
    TavrinPrefs::SetInt("sp1", 1, false);  // The store was written with this passphrase.
    // Writing straight to the backend skips the encipherment, which leaves a text that cannot be
    // deciphered.
    platform::PreferenceBackend::Instance().SetString(UserMgr::SP_ALTERNATIVE_ID, "not a cipher text");
    LogCapture log;
    Tavrin::LogD("tag", "first");
    Tavrin::LogD("tag", "second");
    // The first debug line reads the id, reports it and deletes it. The second finds no entry, so
    // it adds no report, and neither line is written.
    EXPECT_TRUE(log.Lines(LogLevel::Debug).empty());
    EXPECT_FALSE(platform::PreferenceBackend::Instance().HasKey(UserMgr::SP_ALTERNATIVE_ID));
    // The one report waits for the crash reporter, written as an error line meanwhile.
    const std::vector<std::string> errors = log.Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Invalid encripted value: not a cipher text"), std::string::npos);
}

TEST_F(LogTest, DebugLineWrittenWhileTheDamagedIdIsReportedDoesNotRecurse) {
    // A log that logs again on every error line: the report of the damaged id would read the id again.
    platform::Settings::SetForTest("VERBOSE_LOG_ALTERNATIVE_ID", "someone");
    TavrinPrefs::SetInt("sp1", 1, false);  // The store was written with this passphrase.
    platform::PreferenceBackend::Instance().SetString(UserMgr::SP_ALTERNATIVE_ID, "damaged");
    int errors = 0, debugLines = 0;
    // This sink stands in for LogCapture because it has to log from inside the error line. The
    // path is LogD, damaged id, error report, sink, LogD again; without a guard in the hub it
    // would go round without end.
    platform::Log::SetSinkForTest([&](LogLevel level, std::string_view) {
        if (level == LogLevel::Debug)
            ++debugLines;
        if (level != LogLevel::Error)
            return;
        ++errors;
        Tavrin::LogD("sink", "echo");
    });
    Tavrin::LogD("tag", "line");
    // The sink refers to local counters of this test, so it has to go before they do.
    platform::Log::SetSinkForTest({});
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(debugLines, 0);
    EXPECT_FALSE(platform::PreferenceBackend::Instance().HasKey(UserMgr::SP_ALTERNATIVE_ID));
}

// The services are brought up first, so that the empty report list at the end is due to test mode
// and not to a crash reporter that is still waiting. A line joins message and context with " | ",
// leaves the bar out when there is no context, and reads NULL when both are missing.
TEST_F(LogTest, TestBuildWritesReportsToTheErrorLogOnly) {
    Tavrin::TEST_MODE = true;
    pexla_test::BringServicesUp();
    // Capturing starts after the services are up, so their own start-up lines stay out of the
    // exact comparison.
    LogCapture log;
    Tavrin::HandleException(std::runtime_error("disk full"), "Error saving key: sp4");
    Tavrin::HandleException(std::runtime_error("no context"));
    Tavrin::HandleException(nullptr, std::nullopt);
    EXPECT_EQ(log.Lines(LogLevel::Error), (std::vector<std::string>{"TVR : disk full | Error saving key: sp4",
                                                                    "TVR : no context", "TVR : NULL"}));
    EXPECT_TRUE(platform::CrashReporter::Instance().Reports().empty());
}

TEST_F(LogTest, MissingExceptionAndContextReportsUnhandledNull) {
    pexla_test::BringServicesUp();
    Tavrin::HandleException(nullptr, std::nullopt);
    const auto chain = OnlyReportChain();
    ASSERT_EQ(chain.size(), 1u);
    EXPECT_EQ(chain[0].message, "Unhandled null exception");
    EXPECT_TRUE(platform::CrashReporter::Instance().Logs().empty());  // No context, no log line.
}

// A generic message says little in a report, so the context becomes the outer exception and the
// original stays nested inside it. "Request TIMED OUT" with context "ws vm" thus gives two
// entries, "ws vm" first. Without a context, or with an empty one, there is nothing to title it
// with and the chain keeps one entry. A specific message such as "disk full" is not wrapped, and a
// context without an exception becomes the message itself.
TEST_F(LogTest, GenericMessagesAreTitledByTheirContext) {
    struct Case {
        std::exception_ptr exception;
        std::optional<std::string> context;
        std::vector<std::string> chainMessages;  // Outermost first.
    };
    const std::vector<Case> cases = {
        {std::make_exception_ptr(std::runtime_error("Request TIMED OUT")),
         "ws vm",
         {"ws vm", "Request TIMED OUT"}},
        {std::make_exception_ptr(std::runtime_error("Error making request")),
         "ws la",
         {"ws la", "Error making request"}},
        {std::make_exception_ptr(std::runtime_error("")), "empty one", {"empty one", ""}},
        {std::make_exception_ptr(std::exception()), "plain one", {"plain one", "std::exception"}},
        {std::make_exception_ptr(std::runtime_error("Request timed out")),
         std::nullopt,
         {"Request timed out"}},
        {std::make_exception_ptr(std::runtime_error("Request timed out")), "", {"Request timed out"}},
        {std::make_exception_ptr(std::runtime_error("disk full")), "saving", {"disk full"}},
        {nullptr, "only context", {"only context"}},
    };
    for (const Case& c : cases) {
        // Each case starts with an empty crash reporter, since OnlyReportChain expects exactly one
        // report.
        pexla_test::ResetHubAndServices();
        pexla_test::BringServicesUp();
        Tavrin::HandleException(c.exception, c.context);
        std::vector<std::string> messages;
        for (const auto& info : OnlyReportChain())
            messages.push_back(info.message);
        EXPECT_EQ(messages, c.chainMessages) << c.context.value_or("(none)");
    }
}

// The exception is caught as std::exception, yet the report has to name the thrown type. Its
// message is specific, so the chain has one entry and the context goes to the crash reporter's
// log.
TEST_F(LogTest, CaughtExceptionKeepsItsTypeAndContextBecomesALogLine) {
    pexla_test::BringServicesUp();
    try {
        throw std::out_of_range("index 81");
    } catch (const std::exception& e) {
        Tavrin::HandleException(e, "Board.SetCell");
    }
    const auto chain = OnlyReportChain();
    ASSERT_EQ(chain.size(), 1u);
    EXPECT_EQ(chain[0].type, "std::out_of_range");
    EXPECT_EQ(platform::CrashReporter::Instance().Logs(), (std::vector<std::string>{"Board.SetCell"}));
}

// A report made too early is written as an error line at once and also held back. When the
// services come up it is handed over together with its context, so neither the message nor the
// place is lost.
TEST_F(LogTest, ReportsBeforeReadinessAreKeptAndHandedOver) {
    LogCapture log;
    Tavrin::HandleException(std::runtime_error("early failure"), "Splash.Awake");
    EXPECT_TRUE(log.Has(LogLevel::Error, "early failure | Splash.Awake"));
    EXPECT_TRUE(platform::CrashReporter::Instance().Reports().empty());

    pexla_test::BringServicesUp();
    const auto chain = OnlyReportChain();
    ASSERT_EQ(chain.size(), 1u);
    EXPECT_EQ(chain[0].message, "early failure");
    EXPECT_EQ(platform::CrashReporter::Instance().Logs(), (std::vector<std::string>{"Splash.Awake"}));
}

// engine::Guarded catches what its function throws and passes it to the installed reporter with
// its label, which arrives in the hub as the context.
TEST_F(LogTest, EngineBoundaryReportsThroughTheHub) {
    Tavrin::InstallExceptionReporter();
    Tavrin::TEST_MODE = true;
    LogCapture log;
    engine::Guarded("Update of Board", [] { throw std::logic_error("bad cell"); });
    EXPECT_EQ(log.Lines(LogLevel::Error), (std::vector<std::string>{"TVR : bad cell | Update of Board"}));
    // The engine holds the reporter beyond this test. An empty one takes the hub off again.
    engine::SetExceptionReporter({});
}

// The phrases for time-outs and failed requests are found anywhere in the text and in any letter
// case. The default text of std::exception has to match as a whole, so one added character makes
// the message specific.
TEST_F(LogTest, GenericMessageTable) {
    EXPECT_TRUE(Tavrin::IsGenericExceptionMessage(std::nullopt));
    EXPECT_TRUE(Tavrin::IsGenericExceptionMessage(""));
    EXPECT_TRUE(Tavrin::IsGenericExceptionMessage(std::exception().what()));
    EXPECT_TRUE(Tavrin::IsGenericExceptionMessage("Operation Timed Out after 10 s"));
    EXPECT_TRUE(Tavrin::IsGenericExceptionMessage("curl: error MAKING request"));
    EXPECT_FALSE(Tavrin::IsGenericExceptionMessage("std::exception!"));
    EXPECT_FALSE(Tavrin::IsGenericExceptionMessage("NULL"));
}

// Package names are compared with their letter case. An empty or absent installer means a
// sideload, while a name that is present but not in the table gives Unknown.
TEST_F(LogTest, InstallStoreTableIsExact) {
    EXPECT_EQ(Tavrin::MapInstallStore("com.android.vending"), Tavrin::InstallStore::GooglePlay);
    EXPECT_EQ(Tavrin::MapInstallStore("com.huawei.appmarket"), Tavrin::InstallStore::HuaweiAppGallery);
    EXPECT_EQ(Tavrin::MapInstallStore("ru.vk.store"), Tavrin::InstallStore::RuStore);
    EXPECT_EQ(Tavrin::MapInstallStore("ru.rustore"), Tavrin::InstallStore::RuStore);
    EXPECT_EQ(Tavrin::MapInstallStore("com.amazon.venezia"), Tavrin::InstallStore::AmazonAppstore);
    EXPECT_EQ(Tavrin::MapInstallStore("com.sec.android.app.samsungapps"),
              Tavrin::InstallStore::SamsungGalaxyStore);
    EXPECT_EQ(Tavrin::MapInstallStore(""), Tavrin::InstallStore::Sideload);
    EXPECT_EQ(Tavrin::MapInstallStore(std::nullopt), Tavrin::InstallStore::Sideload);
    EXPECT_EQ(Tavrin::MapInstallStore("com.Android.Vending"), Tavrin::InstallStore::Unknown);
}

// The first answer is kept, so the changed setting has no effect on the second call.
TEST_F(LogTest, InstallStoreIsDeterminedOncePerProcess) {
    platform::Settings::SetForTest("device.installerPackage", "com.huawei.appmarket");
    EXPECT_EQ(Tavrin::GetInstallStore(), Tavrin::InstallStore::HuaweiAppGallery);
    platform::Settings::SetForTest("device.installerPackage", "com.android.vending");
    EXPECT_EQ(Tavrin::GetInstallStore(), Tavrin::InstallStore::HuaweiAppGallery);
}

// Unlike the install store, the version code is read again at each call. A code of 0 counts as not
// known, and the constant built into the program takes its place.
TEST_F(LogTest, BuildCodeFallsBackToTheOwnVersionCode) {
    platform::Settings::SetForTest("device.versionCode", "291");
    EXPECT_EQ(Tavrin::GetAppBuildCode(), "291");
    EXPECT_EQ(Tavrin::GetAppBuildCodeInt(), 291);
    platform::Settings::SetForTest("device.versionCode", "0");
    EXPECT_EQ(Tavrin::GetAppBuildCodeInt(), Tavrin::TVR_VERSION_CODE);
    EXPECT_EQ(Tavrin::GetAppPlatform(), "A");
    EXPECT_FALSE(Tavrin::IsPrereleaseBuild());
    EXPECT_EQ(Tavrin::GetReleaseChannelSuffix(), "");
}
