// The device's number and date conventions (from the environment locale) and the invariant culture:
// the formats and parses the game's texts, preferences and list codecs use.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Culture {
  public:
    // Conventions of one culture; the tables live for the whole process.
    struct Data {
        std::string_view name;  // "en-US"; "" for the invariant culture.
        std::string_view decimalSeparator;
        std::string_view groupSeparator;
        std::string_view negativeSign;
        std::string_view positiveSign;
        std::string_view dateSeparator;     // What "/" in a date pattern stands for.
        std::string_view shortDatePattern;  // The standard "d" format.
        std::array<std::string_view, 12> monthNames;
        std::array<std::string_view, 12> monthNamesGenitive;  // "MMMM" next to a day.
        std::array<std::string_view, 12> monthAbbreviations;
        std::array<std::string_view, 12> monthAbbreviationsGenitive;  // "MMM" next to a day.
    };

    static const Culture& Invariant();
    // The culture of the device: LC_ALL, else LC_NUMERIC, else LANG ("de_DE.UTF-8"), read on first use.
    static const Culture& Current();
    // Makes the named culture current (tests, and the app when it wants a fixed one); false when the
    // name is unknown, the current culture then stays.
    static bool SetCurrent(std::string_view name);
    static void ResetCurrentToDevice();

    // A known culture by name ("es-ES", "es_ES", "es", any letter case); nullptr when there is none.
    static const Culture* TryGet(std::string_view name);
    // The culture for a POSIX locale name: the exact culture, else one of the same language, else the
    // invariant culture.
    static const Culture& ForLocale(std::string_view localeName);

    const Data& Conventions() const { return data_; }
    std::string_view Name() const { return data_.name; }
    bool IsInvariant() const { return data_.name.empty(); }

    // Decimal digits with the culture's negative sign, no grouping.
    std::string FormatInteger(std::int64_t value) const;
    // "{0:N0}": digit groups of three; a real number is rounded half away from zero first.
    std::string FormatN0(std::int64_t value) const;
    std::string FormatN0(double value) const;
    // The shortest text that reads back to the same float in this culture.
    std::string FormatFloat(float value) const;
    std::string FormatDouble(double value) const;

    // Formats a wall-clock moment written as Unix milliseconds (read as UTC). The pattern "d" alone is
    // the short date; otherwise custom fields d dd M MM MMM MMMM yy yyyy H HH h hh m mm s ss, "/" (date
    // separator), ":" and quoted ('...', "...") or backslash-escaped literals.
    std::string FormatDate(std::int64_t wallClockMs, std::string_view pattern) const;
    std::string MonthAbbreviation(int month) const;  // 1 to 12, nominative form.

    // Integer form: blanks around, a leading sign, digits; nullopt on anything else or out of range.
    std::optional<int> ParseInt(std::string_view text) const;
    std::optional<std::int64_t> ParseLong(std::string_view text) const;
    // Float form: blanks around, a leading sign, digit groups in the integer part, the decimal
    // separator, an exponent, and the words Infinity and NaN. Digit groups must be well formed (groups
    // of three after the first), so "0.5" read in de-DE fails rather than reading as 5.
    std::optional<float> ParseFloat(std::string_view text) const;
    std::optional<double> ParseDouble(std::string_view text) const;

    explicit Culture(const Data& data) : data_(data) {}

  private:
    Data data_;  // Views into static tables.
};

}  // namespace platform
