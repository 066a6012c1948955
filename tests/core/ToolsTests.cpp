// The shared conversions: list codec, time stamps, countdown texts, roman numerals.
#include <gtest/gtest.h>

#include <memory>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/TavrinTools.h"
#include "platform/Culture.h"
#include "tests/fixtures/TestEnvironment.h"

// An integer list is read strictly: one bad part makes the whole call throw, so a caller never
// gets a shortened or shifted list. Writing and reading mirror each other except for the empty
// list, which is written as empty text and read back as no list at all.
TEST(TavrinTools, IntListsKeepEveryPartAndFailWhole) {
    EXPECT_EQ(TavrinTools::String2ArrayInt("1|-2|30", '|'), (std::vector<int>{1, -2, 30}));
    // Blanks around a number and a leading plus sign are tolerated, so " 4 |+5" gives 4 and 5.
    EXPECT_EQ(TavrinTools::String2ArrayInt(" 4 |+5", '|'), (std::vector<int>{4, 5}));
    EXPECT_EQ(TavrinTools::String2ArrayInt("7", '|'), (std::vector<int>{7}));
    EXPECT_EQ(TavrinTools::String2ArrayInt("", '|'), std::nullopt);
    // In order: an empty middle part, a trailing separator that leaves an empty last part, a
    // non-number, one more than the largest 32-bit int, and a fraction.
    for (const char* bad : {"1||3", "1|", "1|x", "2147483648", "1.5"}) {
        EXPECT_THROW(TavrinTools::String2ArrayInt(bad, '|'), std::invalid_argument) << bad;
    }
    EXPECT_EQ(TavrinTools::ArrayInt2String(std::vector<int>{1, -2, 30}, '|'), "1|-2|30");
    EXPECT_EQ(TavrinTools::ArrayInt2String(std::vector<int>{}, '|'), "");
    // An absent list stays absent, while the present but empty list above becomes empty text.
    EXPECT_EQ(TavrinTools::ArrayInt2String(std::optional<std::vector<int>>{}, '|'), std::nullopt);
    // An empty list comes back absent.
    EXPECT_EQ(TavrinTools::String2ArrayInt(TavrinTools::ArrayInt2String(std::vector<int>{}, '|'), '|'),
              std::nullopt);
}

TEST(TavrinTools, IntListsAreWrittenInTheInvariantForm) {
    // SetCurrent is static, so the culture holds beyond this statement. The digits and the minus
    // sign must come out the same under it, with no grouping in -1000000, or saved lists would
    // depend on the user's language.
    platform::Culture::SetCurrent("ru-RU");
    EXPECT_EQ(TavrinTools::ArrayInt2String(std::vector<int>{-1000000, 25}, '\\'), "-1000000\\25");
    EXPECT_EQ(TavrinTools::String2ArrayInt("-1000000\\25", '\\'), (std::vector<int>{-1000000, 25}));
    // Switches the culture again so that code running later does not stay under ru-RU. A failed
    // EXPECT does not end the test, so this line is still reached after a mismatch.
    platform::Culture::SetCurrent("en-US");
}

// Unlike integer lists, text lists accept empty parts: n separators give n + 1 parts, so "a|b|"
// has three and "|" has two. Text of no length is again read as no list.
TEST(TavrinTools, TextListsKeepEmptyParts) {
    EXPECT_EQ(TavrinTools::String2ArrayString("a|b|", '|'), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(TavrinTools::String2ArrayString("|", '|'), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(TavrinTools::String2ArrayString("", '|'), std::nullopt);
    EXPECT_EQ(TavrinTools::ArrayString2String({"a", "", "c"}, '|'), "a||c");
    EXPECT_EQ(TavrinTools::ArrayString2String({}, '|'), "");
}

TEST(TavrinTools, DateAndTimeTexts) {
    // The texts are year-month-day and hour-minute-second digits, read as UTC: 1 March 2024 lies
    // 19783 days after the Unix epoch, times 86400000 ms.
    EXPECT_EQ(TavrinTools::Datetime2Millis("20240301", "000000"), 1709251200000);
    EXPECT_EQ(TavrinTools::Datetime2Millis("20261227", "120000"), pexla_test::kFixedNowUtcMs);
    // Digits alone are not enough. The cases are a date with dashes, 30 February, hour 24 with
    // minute 60, empty texts, and a time without seconds.
    for (const auto& [date, time] : std::vector<std::pair<std::string, std::string>>{{"2024-03-01", "000000"},
                                                                                     {"20240230", "000000"},
                                                                                     {"20240301", "246000"},
                                                                                     {"", ""},
                                                                                     {"20240301", "0000"}}) {
        EXPECT_THROW(TavrinTools::Datetime2Millis(date, time), std::invalid_argument) << date << " " << time;
    }
    // The fixed clock stands at noon, so the input is 12:00:01.234. The result drops the whole
    // time of day, which leaves exactly twelve hours before the fixed time.
    const platform::CivilTime midnight = TavrinTools::GetDateFromMillis(pexla_test::kFixedNowUtcMs + 1234);
    EXPECT_EQ(midnight.ToUnixMs(), pexla_test::kFixedNowUtcMs - 12 * 3600000LL);
    // Exact equality works only because the test environment holds the clock still.
    EXPECT_EQ(TavrinTools::GetNowMillis(), pexla_test::kFixedNowUtcMs);
}

// Only the largest non-zero unit is shown and the rest is cut off, not rounded: 59999 ms is "59S".
// Negative spans count as zero. The table varies the hour letter alone; the calls after it leave
// out the minute or second letter, which does not matter when a larger unit is shown.
TEST(TavrinTools, BiggestTimeUnit) {
    struct Case {
        std::int64_t ms;
        const char* hourLetter;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {90061000, "H", "1D"},  // One day, one hour, one minute, one second.
        {3661000, "H", "1H"},   {61000, "H", "1M"},  {59999, "H", "59S"}, {-5000, "H", "0S"},
        {-90061000, "H", "0S"}, {3661000, "", "0D"}, {0, "H", "0S"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TavrinTools::MillisToBiggestTimeUnit(c.ms, "D", c.hourLetter, "M", "S"), c.expected)
            << c.ms;
    }
    EXPECT_EQ(TavrinTools::MillisToBiggestTimeUnit(3661000, "D", "H", "", "S"), "1H");
    EXPECT_EQ(TavrinTools::MillisToBiggestTimeUnit(61000, "D", "H", "M", ""), "1M");
    // The count of seconds is limited to 2147483647, and dividing that by 86400 gives 24855 whole
    // days.
    EXPECT_EQ(TavrinTools::MillisToBiggestTimeUnit(INT64_MAX, "D", "H", "M", "S"), "24855D");
}

// Milliseconds are cut off, so 3599999 still reads "59:59"; the hour field appears from 3600000
// on. Whole days are dropped, which turns 25 hours into "01:00:00", and the sign is dropped too,
// so -61000 reads "01:01".
TEST(TavrinTools, CountdownTexts) {
    EXPECT_EQ(TavrinTools::MillisToLocalTimeFormat(59999), "00:59");
    EXPECT_EQ(TavrinTools::MillisToLocalTimeFormat(3599999), "59:59");
    EXPECT_EQ(TavrinTools::MillisToLocalTimeFormat(3600000), "01:00:00");
    EXPECT_EQ(TavrinTools::MillisToLocalTimeFormat(25 * 3600000LL), "01:00:00");
    EXPECT_EQ(TavrinTools::MillisToLocalTimeFormat(-61000), "01:01");
    EXPECT_EQ(TavrinTools::MillisToLocalTimeFormat(0), "00:00");
}

// Numerals end at 20. Zero and negative numbers give empty text, and 21 falls back to plain
// decimal digits.
TEST(TavrinTools, RomanNumerals) {
    EXPECT_EQ(TavrinTools::ToRoman(0), "");
    EXPECT_EQ(TavrinTools::ToRoman(-3), "");
    EXPECT_EQ(TavrinTools::ToRoman(1), "I");
    EXPECT_EQ(TavrinTools::ToRoman(4), "IV");
    EXPECT_EQ(TavrinTools::ToRoman(14), "XIV");
    EXPECT_EQ(TavrinTools::ToRoman(19), "XIX");
    EXPECT_EQ(TavrinTools::ToRoman(20), "XX");
    EXPECT_EQ(TavrinTools::ToRoman(21), "21");
}

TEST(TavrinTools, GreyCopyKeepsAlphaAndTheRectangle) {
    auto texture = std::make_shared<engine::Texture2D>(2, 2);
    texture->SetPixel(0, 0, engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    texture->SetPixel(1, 0, engine::Color(0.0f, 1.0f, 0.0f, 0.5f));
    texture->SetPixel(0, 1, engine::Color(0.0f, 0.0f, 1.0f, 0.0f));  // Fully transparent.
    texture->SetPixel(1, 1, engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    // The rectangle covers only the row y = 0 of the 2 by 2 texture, and the pivot is off centre.
    // The checks below show that the copy keeps the rectangle, centres the pivot, and greys the
    // pixels outside the rectangle as well.
    const engine::Sprite medal =
        engine::Sprite::Create("medal", texture, engine::Rect(0, 0, 2, 1), engine::Vector2{0.0f, 1.0f});

    const engine::Sprite grey = TavrinTools::ConvertToBlackAndWhite(medal);
    // An ASSERT, because the lambda below dereferences this texture.
    ASSERT_TRUE(grey.Texture());
    // The grey pixels go into a texture of their own, so other users of the source texture keep
    // their colours.
    EXPECT_NE(grey.Texture(), medal.Texture());
    EXPECT_EQ(grey.TextureRect(), medal.TextureRect());
    EXPECT_EQ(grey.Pivot().x, 0.5f);
    EXPECT_EQ(grey.Pivot().y, 0.5f);
    const auto expectGrey = [&](int x, int y, float value, float alpha) {
        const engine::Color c = grey.Texture()->GetPixel(x, y);
        EXPECT_FLOAT_EQ(c.r, value);
        EXPECT_FLOAT_EQ(c.g, value);
        EXPECT_FLOAT_EQ(c.b, value);
        EXPECT_FLOAT_EQ(c.a, alpha);
    };
    // Each pure colour exposes its own weight: 0.299 for red, 0.587 for green, 0.114 for blue. The
    // weights add up to 1, so white stays white. Alpha is carried over and does not scale the
    // grey: the fully transparent blue pixel still becomes 0.114.
    expectGrey(0, 0, 0.299f, 1.0f);
    expectGrey(1, 0, 0.587f, 0.5f);
    expectGrey(0, 1, 0.114f, 0.0f);
    expectGrey(1, 1, 1.0f, 1.0f);
    // The pixel changes are applied once for the whole texture, not once per pixel.
    EXPECT_EQ(grey.Texture()->ApplyCount(), 1);

    EXPECT_TRUE(TavrinTools::ConvertToBlackAndWhite(engine::Sprite()).IsEmpty());
    // A sprite made from a size alone has no pixels to convert. It keeps its size and still has no
    // texture.
    const engine::Sprite sized =
        TavrinTools::ConvertToBlackAndWhite(engine::Sprite::Create("trophy", 64, 32));
    EXPECT_EQ(sized.Size().x, 64.0f);
    EXPECT_FALSE(sized.Texture());
}
