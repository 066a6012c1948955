// Calendar fields of a moment written as Unix milliseconds, in the proleptic Gregorian calendar.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

struct CivilTime {
    int year = 1970;
    int month = 1;  // 1 to 12.
    int day = 1;    // 1 to 31.
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    // The fields of the moment read as UTC (pass a wall-clock time to get local fields).
    static CivilTime FromUnixMs(std::int64_t ms);
    // The Unix milliseconds of the fields read as UTC; fields are not range-checked here.
    std::int64_t ToUnixMs() const;
    // The date as one number, yyyyMMdd (20260427), as stored dates and level ids write it.
    int DateNumber() const { return year * 10000 + month * 100 + day; }

    static bool IsValidDate(int year, int month, int day);
    static int DaysInMonth(int year, int month);

    // Reads the text exactly in the pattern as a UTC moment: "yyyy" four digits, "MM", "dd", "HH", "mm"
    // and "ss" two digits each; every other pattern character must match itself. nullopt when the text
    // does not match or names no real date or time.
    static std::optional<std::int64_t> TryParseExactUtcMs(std::string_view text, std::string_view pattern);
};

}  // namespace platform
