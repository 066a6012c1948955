// Reading the reply envelope (absent keys, numbers as texts, JSON null, what is no object) and the
// account check's verdict.
#include <gtest/gtest.h>

#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "online/TavrinLoginMgr.h"
#include "online/WSReplyReader.h"
#include "tests/fixtures/ReportLog.h"

namespace {

// Mixes the forms one reply may contain. The texts "290", "0" and "1001" are read as numbers, as
// is the "3" inside the list, and a null text becomes empty. Absent keys differ by field: tzo, npn
// and ap stay without a value, while ym becomes 0.
TEST(WSReplyReader, AbsentKeysKeepTheirDefaultsAndNumbersMayComeAsTexts) {
    const auto reply = WSReplyReader::ReadUpdateUser(
        R"({"H":{"vc":"290","sd":"20261227","st":"120000"},"ec":"0","B":{"id":"1001","ge":12,"xx":1,"ai":null,)"
        R"("hi":[{"id":4,"ey":2026,"st":"3"}]}})");
    ASSERT_TRUE(reply.has_value());
    ASSERT_TRUE(reply->H.has_value());
    EXPECT_EQ(reply->H->vc, 290);
    EXPECT_FALSE(reply->H->tzo.has_value());
    EXPECT_FALSE(reply->H->npn.has_value());
    EXPECT_EQ(reply->ec, 0);
    ASSERT_TRUE(reply->B.has_value());
    EXPECT_EQ(reply->B->id, 1001);
    EXPECT_EQ(reply->B->ge, 12);
    EXPECT_EQ(reply->B->ai, "");
    EXPECT_FALSE(reply->B->ap.has_value());
    EXPECT_EQ(reply->B->ym, 0);
    ASSERT_TRUE(reply->B->hi.has_value());
    EXPECT_EQ(reply->B->hi->at(0).st, 3);
    // sd and st join to 2026-12-27 12:00:00, taken as UTC, which is 1798372800000 milliseconds.
    // The absent tzo does not prevent the conversion.
    EXPECT_EQ(reply->GetServerDateTimeMillis(), 1798372800000);
}

// A JSON null is valid and gives an empty optional, whereas broken JSON, a root that is not an
// object, or a field of the wrong shape throws. Callers therefore have two outcomes to handle
// besides a reply.
TEST(WSReplyReader, WhatCannotBeReadThrowsAndNullIsNoReply) {
    EXPECT_FALSE(WSReplyReader::ReadNoBody("null").has_value());
    for (const char* text : {"", "<html>", "[1,2]", "\"ok\"", R"({"H":[],"ec":0})", R"({"ec":"zero"})",
                             R"({"ec":0,"B":{"hi":5}})"}) {
        EXPECT_ANY_THROW(WSReplyReader::ReadUpdateUser(text)) << text;
    }
    // A reply without H can still be read, and its ec used; only asking for the server time
    // throws.
    const auto noHeader = WSReplyReader::ReadNoBody(R"({"ec":20})");
    ASSERT_TRUE(noHeader.has_value());
    EXPECT_EQ(noHeader->ec, 20);
    EXPECT_THROW(noHeader->GetServerDateTimeMillis(), std::runtime_error);
    // The dashed date passes the reader because sd is not interpreted there. The failure comes
    // later, when the time is computed.
    const auto badDate = WSReplyReader::ReadNoBody(R"({"H":{"sd":"2026-12-27","st":"120000"},"ec":0})");
    EXPECT_ANY_THROW(badDate->GetServerDateTimeMillis());
}

TEST(WSReplyReader, AParseFailureIsDescribedWithoutTheReplysText) {
    try {
        // The text breaks off before its braces close, so parsing fails after the value has been
        // read. The description must still name the kind of error without quoting that value.
        WSReplyReader::ReadUpdateUser(R"({"B":{"ai":"SECRETVALUE")");
        // Without this, a reader that accepted the broken text would skip the catch block and pass
        // with nothing checked.
        FAIL() << "no throw";
    } catch (const std::exception& e) {
        const std::string description = WSReplyReader::DescribeFailure(e);
        EXPECT_EQ(description.find("SECRETVALUE"), std::string::npos) << description;
        EXPECT_NE(description.find("JSON parse error"), std::string::npos);
    }
}

TEST(TavrinLoginMgr, VerifyAccountVerdicts) {
    pexla_test::ReportLog reports;
    using Action = TavrinLoginMgr::ConfirmAction;
    // Zero stands for no profile on that side: 0 and 0 create, 0 and 12 load, 12 and 0 link. Two
    // different profiles are a duplicate, while equal ones or a negative id lead to no action and
    // an error report.
    const std::vector<std::tuple<int, int, Action, bool>> table = {
        {0, 0, Action::CREATE, false},       {0, 12, Action::LOAD, false},    {12, 0, Action::LINK, false},
        {12, 13, Action::DUPLICATED, false}, {12, 12, Action::NOTHING, true}, {-1, 0, Action::NOTHING, true},
    };
    for (const auto& [profileID, profileAltID, action, reported] : table) {
        // Errors pile up in the log, so it is emptied to let each row be judged on its own.
        reports.errors.clear();
        TavrinLoginMgr::SyncVerifyAccount(profileID, profileAltID);
        EXPECT_EQ(TavrinLoginMgr::GetMailConfirmationAction(), action) << profileID << "|" << profileAltID;
        // The verdict must also reach the stored preferences as its integer value, in step with
        // what the getter returns.
        EXPECT_EQ(TavrinPrefs::GetInt(TavrinLoginMgr::SP_MAIL_CONFIRM_ACTION, -1), static_cast<int>(action));
        EXPECT_EQ(pexla_test::ReportLog::Has(reports.errors, "Invalid Mail Account creation " +
                                                                 std::to_string(profileID) + "|" +
                                                                 std::to_string(profileAltID)),
                  reported);
    }
    EXPECT_FALSE(TavrinLoginMgr::GetMailToVerify().has_value());
    EXPECT_FALSE(TavrinLoginMgr::GetMailToVerifyCode().has_value());
    // The flag is static and outlives the test, so it is put back for those that follow.
    Tavrin::TEST_MODE = false;
}

}  // namespace
