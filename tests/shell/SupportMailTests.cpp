// The support mail: the body's layout, the closing line counted in characters, what the mail never carries,
// the audit section, and the escaped link that the link opener accepts and a mail application decodes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/KeypadMgr.h"
#include "core/TavrinPrefs.h"
#include "core/UserData.h"
#include "platform/AsciiText.h"
#include "platform/LinkOpener.h"
#include "platform/Localization.h"
#include "platform/Settings.h"
#include "platform/Utf8.h"
#include "progress/UserMgr.h"
#include "shell/ContactEmailHelper.h"
#include "tests/fixtures/TestEnvironment.h"

namespace {

// An escape that cannot be decoded comes back as a fixed text, so the comparison fails with a
// readable value instead of reading an empty optional.
std::string Decode(std::string_view escaped) {
    return platform::AsciiText::PercentDecode(escaped).value_or("<bad escape>");
}

// Splits only at a full CRLF pair and keeps empty pieces. The text after the last break is added
// even when empty, so "\r\nX\r\n" gives "", "X", "" and an empty body gives one empty line.
std::vector<std::string> Lines(const std::string& body) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    // The loop's step searches from the value the loop body has just moved past both bytes of the
    // break, so the same break is not found twice.
    for (std::size_t at = body.find("\r\n"); at != std::string::npos; at = body.find("\r\n", from)) {
        lines.push_back(body.substr(from, at - from));
        from = at + 2;
    }
    lines.push_back(body.substr(from));
    return lines;
}

// Fixed device values let the tests spell out the diagnostic line word for word. Resetting the
// opener belongs here because one test counts the links opened.
struct SupportMail : ::testing::Test {
    void SetUp() override {
        platform::Settings::SetForTest("device.name", "Pixel Test");
        platform::Settings::SetForTest("device.model", "PT-1");
        platform::Settings::SetForTest("device.osVersion", "Android 14");
        platform::Settings::SetForTest("device.versionName", "2.8.4");
        platform::LinkOpener::ResetForTest();
    }
};

TEST_F(SupportMail, BodyListsTheDiagnosticLinesBetweenHeaderAndClosingLine) {
    // The "&" must stand unescaped in the body; escaping is left to the building of the link.
    UserMgr::SetProfileDescriptor("Ana & Bob");
    TavrinPrefs::SetInt(KeypadMgr::SP_LAYOUT, static_cast<int>(KeypadMgr::KeypadID::PRO), true);
    const std::string body = ContactEmailHelper::BuildBaseContactBody(false, "");
    const std::string header = "---------------Support information---------------";
    const std::vector<std::string> expected = {
        "",
        header,
        "Game: 42 (v2.8.4) Device: Pixel Test(PT-1) OS:Android 14",
        "Acc: xxx Nickname: Ana & Bob",
        "Lang: EN Lvl: 1 Layout: PRO",
        std::string(header.size(), '-'),  // Right after the keypad line: no audit record.
        "",
    };
    // The first and last empty entries stand for the breaks that open and end the body, so the
    // closing line is always second to last.
    EXPECT_EQ(Lines(body), expected);
    EXPECT_TRUE(body.starts_with("\r\n"));
    EXPECT_TRUE(body.ends_with("-\r\n"));
}

TEST_F(SupportMail, ClosingLineCountsTheHeadersCharactersNotItsBytes) {
    ASSERT_TRUE(platform::Localization::SetLanguage("ES"));
    const std::vector<std::string> lines = Lines(ContactEmailHelper::BuildBaseContactBody(false, ""));
    const std::string& header = lines.at(1);
    ASSERT_NE(header.find("Información"), std::string::npos);
    ASSERT_GT(header.size(), platform::Utf8::Decode(header).size());  // "ó" takes two bytes.
    // The body ends with a break, which makes the last entry empty; size() - 2 is therefore the
    // closing line. Counting bytes would make it at least one dash too long here.
    EXPECT_EQ(lines.at(lines.size() - 2), std::string(platform::Utf8::Decode(header).size(), '-'));
    EXPECT_EQ(lines.at(4).substr(0, 9), "Lang: ES ");
}

TEST_F(SupportMail, CarriesTheAccountMarksButNeverTheAlternativeIdOrTheKey) {
    TavrinPrefs::SetInt(UserMgr::SP_USER_GAME_ID, 77, true);
    UserMgr::SetAlternativeID("player.secret@example.com");
    const std::string body = ContactEmailHelper::BuildBaseContactBody(true, "");
    // The three bytes are the UTF-8 form of "✓". With nothing stored and false passed, the layout
    // test gets "xxx" at this place.
    EXPECT_NE(body.find("Acc: \xE2\x9C\x93x\xE2\x9C\x93 Nickname: "), std::string::npos) << body;
    // Only the start of the address is searched for, so a shortened form of it would be caught
    // too.
    EXPECT_EQ(body.find("player.secret"), std::string::npos);
    EXPECT_EQ(body.find(pexla_test::kTestPassphrase), std::string::npos);
    EXPECT_EQ(body.find(platform::Settings::GetString("encryptionKey")), std::string::npos);
}

TEST_F(SupportMail, ExtraAndAuditSectionsSitBeforeTheClosingLine) {
    UserData::SaveData("[{\"l\":3}]", UserData::RowData::EVENT_COMPETITIVE_AUDIT, true);
    const std::optional<std::string> stored =
        UserData::ReadData(UserData::RowData::EVENT_COMPETITIVE_AUDIT, false);
    // Checked before the value is dereferenced below; an empty record would also reduce the
    // expected audit line to its bare label.
    ASSERT_TRUE(stored && !stored->empty());
    const std::vector<std::string> lines =
        Lines(ContactEmailHelper::BuildBaseContactBody(false, "Order: 12"));
    // The plain mail has seven entries; the extra text and the audit record each add an empty one
    // and their own, so 7 + 2 + 2 = 11. With a blank extra text it is 7 + 2 = 9.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[5], "");  // The extra section gets its own line break first.
    EXPECT_EQ(lines[6], "Order: 12");
    EXPECT_EQ(lines[7], "");
    EXPECT_EQ(lines[8], "CompetitiveAudit: " + *stored);  // As stored, not deciphered.
    // The byte size serves as the dash count only while the header is plain ASCII, as the English
    // one is.
    EXPECT_EQ(lines[9], std::string(lines[1].size(), '-'));
    // A blank extra section adds nothing; one already framed by line breaks gets no second ones.
    EXPECT_EQ(Lines(ContactEmailHelper::BuildBaseContactBody(false, " \r\n")).size(), 9u);
    EXPECT_EQ(Lines(ContactEmailHelper::BuildBaseContactBody(false, "\r\nX\r\n"))[6], "X");
}

TEST_F(SupportMail, EscapedValuesArriveUnchangedAndTheLinkIsAccepted) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a b", "a%20b"},
        {"R&D?", "R%26D%3F"},
        {"1+1", "1%2B1"},
        {"line\r\nnext", "line%0D%0Anext"},
        {"\xE2\x9C\x93", "%E2%9C%93"},
        {"[K42]: Sudoku", "%5BK42%5D%3A%20Sudoku"},
    };
    // Each pair is checked in both directions. "&" and "?" would otherwise act as separators in
    // the link, and a bare "+" is read as a space by some decoders.
    for (const auto& [value, escaped] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(ContactEmailHelper::EscapeMailToValue(value), escaped);
        EXPECT_EQ(Decode(escaped), value);
    }
    TavrinPrefs::SetInt(UserMgr::SP_USER_GAME_ID, 77, true);  // A "✓" mark in the body.
    const std::string body = ContactEmailHelper::BuildBaseContactBody(false, "");
    // Either a true result or a recorded link passes this line; the next one still demands exactly
    // one recorded link, so the result alone is not enough.
    ASSERT_TRUE(
        ContactEmailHelper::OpenMailTo("support@example.com", ContactEmailHelper::SUBJECT_SUPPORT, body) ||
        !platform::LinkOpener::OpenedForTest().empty());
    ASSERT_EQ(platform::LinkOpener::OpenedForTest().size(), 1u);
    const std::string& url = platform::LinkOpener::OpenedForTest().back();
    EXPECT_TRUE(platform::LinkOpener::IsAllowed(url));
    const std::string prefix = "mailto:support@example.com?subject=";
    ASSERT_TRUE(url.starts_with(prefix));
    // An "&" inside the subject would be written %26, so the first raw "&body=" is the real
    // separator.
    const std::size_t bodyAt = url.find("&body=");
    ASSERT_NE(bodyAt, std::string::npos);
    EXPECT_EQ(Decode(url.substr(prefix.size(), bodyAt - prefix.size())), "[K42]: Sudoku");
    // The 6 skips "&body=". Decoding must give back the whole body, with its line breaks and the
    // three-byte mark.
    EXPECT_EQ(Decode(url.substr(bodyAt + 6)), body);
    EXPECT_EQ(ContactEmailHelper::BetaSubject(), "[K42 - Beta]: Sudoku");
}

}  // namespace
