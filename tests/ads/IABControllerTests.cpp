// The IAB strings read into an ad configuration: the TCF strings (EU) first, the GPP string (US) when they
// decide nothing, and what each configuration means under each rule.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ads/IABController.h"
#include "platform/AndroidBridge.h"
#include "platform/ConsentSdk.h"
#include "tests/core/LogTestSupport.h"

namespace {

using Config = IABController::AdConfiguration;
using Sdk = platform::ConsentSdk;

// Vendor ids count from 1, so vendor 755 sits at index 754. A length below 755 makes the flag have
// no effect: Vendors(754, true) is 754 zeros, which the "vendor list too short" row relies on.
std::string Vendors(std::size_t length, bool vendor755) {
    std::string text(length, '0');
    if (vendor755 && length >= 755)
        text[754] = '1';
    return text;
}

// An absent value and an empty one are different inputs, so the fields are optional: std::nullopt
// stands for a key with no value, "" for a key holding no text.
struct Strings {
    std::optional<std::string> consents, interests, vendors, gpp;
};

// All four keys are handed over on every call, absent ones too, because the rows of one test share
// the preferences with no reset between them. The controller is new each time, so no member of an
// earlier one can colour the result.
Config Read(const Strings& s) {
    platform::AndroidBridge::WriteDefaultSharedPreferenceStrings(
        {{Sdk::IAB_PURPOSE_CONSENTS, s.consents},
         {Sdk::IAB_PURPOSE_LEGITIMATE_INTERESTS, s.interests},
         {Sdk::IAB_VENDOR_CONSENTS, s.vendors},
         {Sdk::IAB_GPP_STRING, s.gpp}});
    return IABController().GetAdConfiguration();
}

class IABControllerTest : public ::testing::Test {
  protected:
    void SetUp() override { pexla_test::ResetHubAndServices(); }
    void TearDown() override { pexla_test::ResetHubAndServices(); }
};

TEST_F(IABControllerTest, EuStringsGiveTheirConfiguration) {
    struct Case {
        const char* name;
        Strings strings;
        Config expected;
    };
    // Digit n of a purpose string answers for purpose n. "1111" ends after purpose 4, so 7, 9 and
    // 10 have to come from the interests "0000001011"; "1011111111" refuses purpose 2 alone. The
    // two rows with purpose 2 missing differ just in the vendor digit, and that moves the result
    // from NONE to UNCLEAR.
    const std::vector<Case> cases = {
        {"nothing stored", {}, Config::NONE},
        {"all given", {"1111111111", "0000000000", Vendors(800, true), std::nullopt}, Config::FULL},
        {"four purposes, 7 9 10 as interests",
         {"1111", "0000001011", Vendors(755, true), std::nullopt},
         Config::FULL},
        {"purpose 1 only, rest as interests",
         {"1000000000", "0111111111", Vendors(755, true), std::nullopt},
         Config::NON_PERSONALIZED},
        {"no purpose 1", {"0111111111", "0111111111", Vendors(755, true), std::nullopt}, Config::LIMITED},
        {"purpose 2 missing, vendor given",
         {"1011111111", "0000000000", Vendors(755, true), std::nullopt},
         Config::NONE},
        {"purpose 2 missing, vendor refused",
         {"1011111111", "0000000000", Vendors(755, false), std::nullopt},
         Config::UNCLEAR},
        {"vendor list too short",
         {"1111111111", "1111111111", Vendors(754, true), std::nullopt},
         Config::UNCLEAR},
        {"empty interests stop the reading",
         {"1111111111", "", Vendors(10, false), std::nullopt},
         Config::NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(c.strings), c.expected);
    }
}

TEST_F(IABControllerTest, TheGppStringIsReadWhenTheTcfStringsDecideNothing) {
    struct Case {
        const char* name;
        Strings strings;
        Config expected;
    };
    // The last row reuses the TCF strings that give NONE in the test above, so its
    // NON_PERSONALIZED can come from nowhere but the GPP string. An unknown text still counts as
    // FULL, while an empty one gives NONE.
    const std::vector<Case> cases = {
        {"accepted", {std::nullopt, std::nullopt, std::nullopt, "DBABL~BVQqAAAAAg"}, Config::FULL},
        {"refused", {std::nullopt, std::nullopt, std::nullopt, "DBABL~BVQVAAAAAg"}, Config::NON_PERSONALIZED},
        {"unknown text", {std::nullopt, std::nullopt, std::nullopt, "DBABL~other"}, Config::FULL},
        {"empty", {std::nullopt, std::nullopt, std::nullopt, ""}, Config::NONE},
        // A TCF reading that ends as NONE goes on to the GPP string.
        {"tcf none then gpp",
         {"1011111111", "0000000000", Vendors(755, true), "DBABL~BVQVAAAAAg"},
         Config::NON_PERSONALIZED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(c.strings), c.expected);
    }
}

TEST_F(IABControllerTest, AnUnknownGppTextIsReported) {
    Tavrin::TEST_MODE = true;  // Reports go to the error log in the test build.
    // The capture has to exist before the read, since the report is made during it.
    pexla_test::LogCapture log;
    Read({std::nullopt, std::nullopt, std::nullopt, "DBABL~other"});
    EXPECT_TRUE(log.Has(platform::LogLevel::Error, "Invalid GPPString: DBABL~other"));
}

}  // namespace
