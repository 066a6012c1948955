// JSON texts written directly must be byte for byte what the JSON library writes, for every kind of text
// (escapes, controls, non-ASCII, ill-formed UTF-8) and number, and so must the event lines built with them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/AnalyticsService.h"
#include "platform/Files.h"
#include "platform/JsonText.h"

namespace {

using platform::JsonText;

// Holds the directly written JSON against nlohmann::json as the reference. LibraryDump gives the
// compact form, leaves non-ASCII text unescaped and replaces ill-formed UTF-8, where the default
// handler would throw. The string test feeds it the samples from Texts, while numbers are compared
// with a plain dump. The event test logs through the service, reads the last line of its file and
// rebuilds the same object with the library.
std::string LibraryDump(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::vector<std::string> Texts() {
    // An array and not a pointer, so that sizeof counts past the embedded NUL; the - 1 where it is
    // used drops the terminator.
    static constexpr char kControls[] = "nul \0 one \x01 unit \x1f del \x7f";
    return {
        "",
        "a",
        "ads stage:interstitial_show_request provider:admob scene:Gameplay frame:812 realtime:12.500",
        "quote \" and backslash \\ and slash /",
        "\"",
        "\\",
        "12345678\"",
        "1234567\\",
        "controls \b\f\n\r\t end",
        std::string(kControls, sizeof kControls - 1),
        "non-ASCII caf\xc3\xa9 after eight",
        "\xe2\x82\xac at the start",
        "ill-formed \xff\xfe bytes",
        "cut \xe2\x82",
        std::string(300, 'x') + "\"" + std::string(17, 'y'),
    };
}

TEST(C_JsonText, StringsAreWhatTheJsonLibraryWrites) {
    for (const std::string& text : Texts()) {
        // Starting with a bracket shows that AppendString adds to the text and does not overwrite
        // it.
        std::string out = "[";
        JsonText::AppendString(out, text);
        EXPECT_EQ(out, "[" + LibraryDump(text)) << text;
    }
}

TEST(C_JsonText, PlainAsciiMeansPrintableAsciiOnly) {
    EXPECT_TRUE(JsonText::IsPlainAscii(""));
    // Quotes and backslashes count as plain although JSON must escape them, and so does 0x7f.
    // Plain therefore does not mean that a text can be copied without escaping.
    EXPECT_TRUE(JsonText::IsPlainAscii("ads stage:app_pause paused:True \"quoted\" \\ \x7f"));
    // The offending byte sits at the start, in the middle and at the very end, so a check that
    // skips a tail would be caught.
    for (const char* text : {"tab\there", "a long enough text with a line\nfeed", "caf\xc3\xa9",
                             "12345678901234567890\x01", "\x80"}) {
        EXPECT_FALSE(JsonText::IsPlainAscii(text)) << text;
    }
}

TEST(C_JsonText, NumbersAreWhatTheJsonLibraryWrites) {
    // The minimum has no positive counterpart in 64 bits, so writing it by negating first would
    // overflow.
    for (const std::int64_t value :
         {std::int64_t{0}, std::int64_t{-1}, std::int64_t{1798761600000},
          std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
        std::string out;
        JsonText::AppendInteger(out, value);
        EXPECT_EQ(out, nlohmann::json(value).dump());
    }
    // The library writes NaN and infinity as null, and keeps ".0" on whole values such as 1.0 and
    // -0.0.
    for (const double value :
         {0.0, -0.0, 0.1, 1.0, 12.59, 1e20, 1.5e-7, std::nan(""), std::numeric_limits<double>::infinity()}) {
        std::string out;
        JsonText::AppendNumber(out, value);
        EXPECT_EQ(out, nlohmann::json(value).dump()) << value;
    }
}

TEST(C_JsonText, EventLinesAreWhatTheJsonLibraryWrites) {
    using Parameter = platform::AnalyticsService::Parameter;
    const std::vector<std::vector<Parameter>> cases = {
        {},
        {{"ad_network", std::string("admob")}},
        {{"value", 0.0123}, {"count", std::int64_t{-7}}, {"text", std::string("caf\xc3\xa9 \"q\"\n")}},
        {{"na\xffme", std::string("\x01")}, {"big", 1e21}},
    };
    const auto path = platform::DataFolder::Resolve(platform::AnalyticsService::FileName());
    // Events are still written to the file with collection off; the line then says "collecting"
    // false.
    platform::AnalyticsService::Instance().SetAnalyticsCollectionEnabled(false);
    for (const auto& parameters : cases) {
        // The quote in the name makes the event name need escaping as well.
        platform::AnalyticsService::Instance().LogEvent("tvr_event \"" + std::to_string(parameters.size()),
                                                        parameters);
        std::ifstream in(path, std::ios::binary);
        std::string line, last;
        // The file grows with each case, so only its last line belongs to this event.
        while (std::getline(in, line))
            last = line;
        // With exceptions off, a broken line gives a discarded value, which the next check
        // reports.
        const nlohmann::json read = nlohmann::json::parse(last, nullptr, false);
        ASSERT_TRUE(read.is_object()) << last;
        nlohmann::json expected{{"kind", "event"},
                                {"utc_ms", read.value("utc_ms", std::int64_t{0})},
                                {"name", "tvr_event \"" + std::to_string(parameters.size())},
                                {"collecting", false},
                                {"parameters", nlohmann::json::array()}};
        for (const Parameter& parameter : parameters) {
            nlohmann::json value;
            // Visiting keeps the stored type, so -7 stays an integer and does not become -7.0.
            std::visit([&](const auto& v) { value = v; }, parameter.value);
            expected["parameters"].push_back({{"name", parameter.name}, {"value", value}});
        }
        EXPECT_EQ(last, LibraryDump(expected));
    }
}

}  // namespace
