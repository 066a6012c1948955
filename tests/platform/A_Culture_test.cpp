// Number and date conventions: parse and format across cultures, the device locale and calendar fields.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/CivilTime.h"
#include "platform/Culture.h"

namespace {

using platform::CivilTime;
using platform::Culture;

// An unknown name is recorded as a failure that does not stop the test, and the invariant culture
// stands in, since a reference cannot be null. The calls after it then fail as plain comparisons
// instead of crashing.
const Culture& Get(const char* name) {
    const Culture* culture = Culture::TryGet(name);
    EXPECT_NE(culture, nullptr) << name;
    return culture != nullptr ? *culture : Culture::Invariant();
}

// 2026-12-27 12:00 and 2026-05-03 09:05 as wall-clock milliseconds.
constexpr std::int64_t kDecember = 1798372800000;
// Day, month, hour and minute all have one digit here, so this moment shows where a pattern pads
// with zeros and where it does not; kDecember has two digits in each field and cannot show that.
constexpr std::int64_t kMay = 1777799100000;

TEST(A_Culture, IntegerFormParsesBlanksAndSignOnly) {
    const Culture& en = Get("en-US");
    const Culture& de = Get("de-DE");
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // Group marks are refused in either style, and so are a blank inside the number and a second
    // sign; blanks around it and leading zeros are not. 2147483648 is one above the int maximum
    // and must give no value instead of wrapping to a negative one.
    const Case cases[] = {
        {"42", 42},
        {"  -7\t", -7},
        {"+7", 7},
        {"007", 7},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"1,000", std::nullopt},
        {"1.000", std::nullopt},
        {"4 2", std::nullopt},
        {"1e3", std::nullopt},
        {"- 5", std::nullopt},
        {"+-5", std::nullopt},
        {"0x10", std::nullopt},
    };
    // One expected value serves both cultures: the integer form ignores their separators, so
    // "1,000" is refused even in English, where the comma is the group mark.
    for (const Case& c : cases) {
        EXPECT_EQ(en.ParseInt(c.text), c.value) << c.text;
        EXPECT_EQ(de.ParseInt(c.text), c.value) << c.text;
    }
    // The minimum has a magnitude one larger than the maximum, so a parser that built the positive
    // number first and negated it afterwards would overflow. The same digits without the sign are
    // refused below.
    EXPECT_EQ(en.ParseLong("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(en.ParseLong("1798372800000"), 1798372800000);
    EXPECT_EQ(en.ParseLong("9223372036854775808"), std::nullopt);
}

TEST(A_Culture, FloatFormFollowsTheCulturesSeparators) {
    const Culture& en = Get("en-US");
    const Culture& de = Get("de-DE");
    struct Case {
        const char* text;
        std::optional<double> inEnglish;
        std::optional<double> inGerman;
    };
    // Each text is read twice, as comma and point swap roles. "1.234,5" is 1234.5 in German, while
    // in English a point after the decimal point's place leaves the comma nowhere to go. "1,23" is
    // 1.23 in German but a group of two digits in English, and so refused.
    const Case cases[] = {
        {"1.5", 1.5, std::nullopt},  // A German reader sees a broken digit group.
        {"1,5", std::nullopt, 1.5},
        {"0.5", 0.5, std::nullopt},
        {" -2.25e3 ", -2250.0, std::nullopt},
        {"1,234.5", 1234.5, std::nullopt},
        {"1.234,5", std::nullopt, 1234.5},
        {"1,234,567", 1234567.0, std::nullopt},
        {"12", 12.0, 12.0},
        {"1E-05", 1e-05, 1e-05},
        {"+3", 3.0, 3.0},
        {".5", 0.5, std::nullopt},
        {"5.", 5.0, std::nullopt},
        {"1,23", std::nullopt, 1.23},
        {"12,34.5", std::nullopt, std::nullopt},  // Groups of three only.
        {"1e", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"1.5.5", std::nullopt, std::nullopt},
    };
    // The optionals are compared exactly, with no tolerance: the parsed double must be the very
    // value the compiler gives the literal, and a refused text equals only nullopt.
    for (const Case& c : cases) {
        EXPECT_EQ(en.ParseDouble(c.text), c.inEnglish) << "en " << c.text;
        EXPECT_EQ(de.ParseDouble(c.text), c.inGerman) << "de " << c.text;
    }
    // NaN is not equal to itself, so these special values are checked with predicates and not by
    // comparison.
    EXPECT_TRUE(std::isinf(*en.ParseFloat("-Infinity")));
    EXPECT_TRUE(std::isnan(*de.ParseFloat("NaN")));
    // 1e60 fits in a double but not in a float, whose largest value is about 3.4e38; it must be
    // refused and not turned into infinity.
    EXPECT_FALSE(en.ParseFloat("1e60").has_value());  // Beyond float.
    // Russian digit groups are no-break spaces; a typed blank counts as one.
    EXPECT_EQ(Get("ru-RU").ParseDouble("1\u00A0234,5"), 1234.5);
    EXPECT_EQ(Get("ru-RU").ParseDouble("1 234,5"), 1234.5);
}

TEST(A_Culture, FloatTextsReadBackInTheirOwnCulture) {
    // The values include the largest finite float, the smallest subnormal one and some with no
    // exact decimal form such as 0.1f. The text must hold enough digits to give back the identical
    // float.
    const float values[] = {0.0f,  1.5f,        -0.1f, 3.4028235e38f,
                            1e-7f, 123456.789f, -2.0f, std::numeric_limits<float>::denorm_min()};
    for (const char* name : {"en-US", "de-DE", "fr-FR", "ru-RU", "pt-BR"}) {
        const Culture& culture = Get(name);
        for (float value : values) {
            std::string text = culture.FormatFloat(value);
            EXPECT_EQ(culture.ParseFloat(text), value) << name << " " << text;
        }
        EXPECT_TRUE(
            std::isinf(*culture.ParseFloat(culture.FormatFloat(-std::numeric_limits<float>::infinity()))));
    }
    EXPECT_EQ(Get("en-US").FormatFloat(1.5f), "1.5");
    EXPECT_EQ(Get("de-DE").FormatFloat(-1.5f), "-1,5");
    EXPECT_EQ(Get("en-US").FormatInteger(-42), "-42");
}

TEST(A_Culture, N0GroupsDigitsAndRoundsHalfAwayFromZero) {
    EXPECT_EQ(Get("en-US").FormatN0(std::int64_t{1234567}), "1,234,567");
    EXPECT_EQ(Get("de-DE").FormatN0(std::int64_t{1234567}), "1.234.567");
    // French groups with the narrow no-break space U+202F, Russian with the wider U+00A0; on
    // screen the two are hard to tell apart, so they are written as escapes.
    EXPECT_EQ(Get("fr-FR").FormatN0(std::int64_t{1234567}), "1\u202F234\u202F567");
    EXPECT_EQ(Get("ru-RU").FormatN0(std::int64_t{-1234}), "-1\u00A0234");
    EXPECT_EQ(Get("en-US").FormatN0(std::int64_t{999}), "999");
    EXPECT_EQ(Get("en-US").FormatN0(std::int64_t{0}), "0");
    // The magnitude of this value does not fit in a signed 64-bit integer, so formatting cannot
    // simply negate it and print the digits.
    EXPECT_EQ(Get("en-US").FormatN0(std::numeric_limits<std::int64_t>::min()), "-9,223,372,036,854,775,808");
    // Rounding half to even would give 2 here. With halves going away from zero, 2.5 becomes 3 and
    // -2.5 becomes -3, while -0.4 becomes 0 and must lose its minus sign.
    EXPECT_EQ(Get("en-US").FormatN0(2.5), "3");
    EXPECT_EQ(Get("en-US").FormatN0(-2.5), "-3");
    EXPECT_EQ(Get("en-US").FormatN0(-0.4), "0");
    EXPECT_EQ(Get("en-US").FormatN0(1234.49), "1,234");
}

TEST(A_Culture, DatesUseTheShortPatternAndMonthAbbreviations) {
    struct Case {
        const char* culture;
        const char* shortDate;
        const char* serverTime;
    };
    const Case cases[] = {
        {"en-US", "12/27/2026", "27 Dec 2026, 12:00"},  {"en-GB", "27/12/2026", "27 Dec 2026, 12:00"},
        {"de-DE", "27.12.2026", "27 Dez. 2026, 12:00"}, {"fr-FR", "27/12/2026", "27 déc. 2026, 12:00"},
        {"es-ES", "27/12/2026", "27 dic 2026, 12:00"},  {"pt-BR", "27/12/2026", "27 dez. 2026, 12:00"},
        {"it-IT", "27/12/2026", "27 dic 2026, 12:00"},  {"ru-RU", "27.12.2026", "27 дек. 2026, 12:00"},
    };
    for (const Case& c : cases) {
        // A pattern of a single "d" selects the culture's whole short date. Inside a longer
        // pattern, as on the next line, the same letter is the day number without padding.
        EXPECT_EQ(Get(c.culture).FormatDate(kDecember, "d"), c.shortDate) << c.culture;
        EXPECT_EQ(Get(c.culture).FormatDate(kDecember, "d MMM yyyy, HH:mm"), c.serverTime) << c.culture;
    }
    EXPECT_EQ(Get("en-US").FormatDate(kMay, "d"), "5/3/2026");
    EXPECT_EQ(Culture::Invariant().FormatDate(kMay, "d"), "05/03/2026");
    // Russian months change form next to a day.
    EXPECT_EQ(Get("ru-RU").FormatDate(kMay, "d MMM yyyy"), "3 мая 2026");
    EXPECT_EQ(Get("ru-RU").FormatDate(kMay, "MMM"), "май");
    EXPECT_EQ(Get("ru-RU").MonthAbbreviation(5), "май");
    EXPECT_EQ(Culture::Invariant().FormatDate(kMay, "yyyyMMdd HH:mm:ss"), "20260503 09:05:00");
    // Quoted text and the character after a backslash are copied as they are: 'd' stays d, and \y
    // stays y instead of starting a year. Outside quotes, h and m are not padded, so 09:05 is
    // written 9:5.
    EXPECT_EQ(Culture::Invariant().FormatDate(kMay, "'d' MMMM h:m 'at' \\y"), "d May 9:5 at y");
}

TEST(A_Culture, LocaleNamesPickACultureWithFallbacks) {
    // The encoding after the point and the modifier after the at sign play no part in the choice.
    // A region that is not known falls back to a culture of the same language, and a language that
    // is not known to the invariant culture.
    EXPECT_EQ(Culture::ForLocale("de_DE.UTF-8").Name(), "de-DE");
    EXPECT_EQ(Culture::ForLocale("de_AT.UTF-8@euro").Name(), "de-DE");  // Same language.
    EXPECT_EQ(Culture::ForLocale("pt_PT").Name(), "pt-BR");
    EXPECT_EQ(Culture::ForLocale("en_GB.UTF-8").Name(), "en-GB");
    EXPECT_TRUE(Culture::ForLocale("C.UTF-8").IsInvariant());
    EXPECT_TRUE(Culture::ForLocale("POSIX").IsInvariant());
    EXPECT_TRUE(Culture::ForLocale("ja_JP.UTF-8").IsInvariant());
    EXPECT_TRUE(Culture::ForLocale("").IsInvariant());
    // TryGet takes a bare language and ignores case, but for an unknown name it returns null,
    // where ForLocale would give the invariant culture.
    EXPECT_EQ(Culture::TryGet("es")->Name(), "es-ES");
    EXPECT_EQ(Culture::TryGet("ES-es")->Name(), "es-ES");
    EXPECT_EQ(Culture::TryGet("zh_tw"), nullptr);
}

TEST(A_Culture, CurrentCultureComesFromTheEnvironmentUntilSet) {
    EXPECT_EQ(Culture::Current().Name(), "en-US");  // The test fixture fixes it.
    ::setenv("LC_ALL", "", 1);
    ::setenv("LC_NUMERIC", "fr_FR.UTF-8", 1);
    ::setenv("LANG", "de_DE.UTF-8", 1);
    // An empty LC_ALL counts as not set, so LC_NUMERIC decides, ahead of LANG. Once LC_ALL has a
    // value, below, it wins over both.
    Culture::ResetCurrentToDevice();
    EXPECT_EQ(Culture::Current().Name(), "fr-FR");
    ::setenv("LC_ALL", "it_IT.UTF-8", 1);
    Culture::ResetCurrentToDevice();
    EXPECT_EQ(Culture::Current().Name(), "it-IT");
    EXPECT_TRUE(Culture::SetCurrent("ru-RU"));
    // A refused name must leave the culture set just before in force, which the next check
    // confirms.
    EXPECT_FALSE(Culture::SetCurrent("xx-YY"));
    EXPECT_EQ(Culture::Current().Name(), "ru-RU");
}

TEST(A_Culture, CivilTimeConvertsAndParsesExactly) {
    EXPECT_EQ(CivilTime::TryParseExactUtcMs("20240301 000000", "yyyyMMdd HHmmss"), 1709251200000);
    EXPECT_EQ(CivilTime::TryParseExactUtcMs("20261227 12:00:00", "yyyyMMdd HH:mm:ss"), kDecember);
    // In turn: a day February lacks, a date one digit short, hour 24, a trailing blank, a wrong
    // separator, a letter among the digits and an empty text. Exact parsing forgives none of them.
    for (const char* bad : {"20240230 000000", "2024031 000000", "20240301 240000", "20240301 000000 ",
                            "20240301-000000", "2024030a 000000", ""}) {
        EXPECT_FALSE(CivilTime::TryParseExactUtcMs(bad, "yyyyMMdd HHmmss").has_value()) << bad;
    }
    // One millisecond before the epoch belongs to the previous day. Division that rounds toward
    // zero would put it on 1970-01-01 with a negative time, so days must be rounded down.
    CivilTime before = CivilTime::FromUnixMs(-1);
    EXPECT_EQ(before.year, 1969);
    EXPECT_EQ(before.month, 12);
    EXPECT_EQ(before.day, 31);
    EXPECT_EQ(before.hour, 23);
    EXPECT_EQ(before.millisecond, 999);
    CivilTime leap = CivilTime::FromUnixMs(CivilTime{2024, 2, 29, 23, 59, 59, 0}.ToUnixMs());
    EXPECT_EQ(leap.month, 2);
    EXPECT_EQ(leap.day, 29);
    // 2100 divides by 100 but not by 400 and is no leap year; 2000 divides by 400 and is one.
    EXPECT_EQ(CivilTime::DaysInMonth(2100, 2), 28);
    EXPECT_EQ(CivilTime::DaysInMonth(2000, 2), 29);
}

TEST(A_Culture, ExtremeMomentsFormatWithoutOverflow) {
    struct Case {
        std::int64_t ms;
        int year, month, day, hour, minute, second, millisecond;
    };
    // The ends of the 64-bit range leave no room for adding an offset to the milliseconds before
    // dividing. Minus 86400000 is exactly one day before the epoch and must give midnight of
    // December 31, not slip back a further day.
    const Case cases[] = {
        {std::numeric_limits<std::int64_t>::min(), -292275055, 5, 16, 16, 47, 4, 192},
        {std::numeric_limits<std::int64_t>::max(), 292278994, 8, 17, 7, 12, 55, 807},
        {-86400000, 1969, 12, 31, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const CivilTime t = CivilTime::FromUnixMs(c.ms);
        EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond}),
                  (std::vector<int>{c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond}))
            << c.ms;
    }
    EXPECT_EQ(Culture::Invariant().FormatDate(std::numeric_limits<std::int64_t>::min(), "HH:mm:ss"),
              "16:47:04");
}

}  // namespace
