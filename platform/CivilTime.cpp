// Day-number arithmetic after Howard Hinnant's civil_from_days and days_from_civil.
#include "platform/CivilTime.h"

namespace platform {
namespace {

// Converts between Unix milliseconds and calendar fields by arithmetic alone, and parses
// fixed-width date text into the same milliseconds. Both directions go through a day number
// counted from 1970-01-01 and a year that starts in March, so a leap day is the last day of its
// year and shifts no other month. Whole days are split off first and the time of day is handled
// apart. Parsing fills the fields, checks their ranges and only then converts, since the
// conversion itself checks nothing.
constexpr std::int64_t kMsPerDay = 86400000;

// Rounds towards minus infinity where C++ division rounds towards zero: -1 ms gives day -1, not
// day 0.
std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
    std::int64_t quotient = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0)))
        --quotient;
    return quotient;
}

std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    // An era is 400 years, or 146097 days. Subtracting 399 first makes negative years round down:
    // year -1 falls in era -1.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March. For 1970-01-01 the shifted year is 1969, so era 4, yoe 369, doy 306 and
    // doe 135080; 4 * 146097 + 135080 - 719468 is 0.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Moves pos and sets out only on success, so a failed read leaves both as they were.
bool ReadDigits(std::string_view text, std::size_t& pos, int count, int& out) {
    if (pos + count > text.size())
        return false;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    pos += count;
    out = value;
    return true;
}

}  // namespace

CivilTime CivilTime::FromUnixMs(std::int64_t ms) {
    std::int64_t days = FloorDiv(ms, kMsPerDay);
    // From the remainder, not ms - days × kMsPerDay: that product overflows for the extreme values a
    // damaged stored time can hold.
    std::int64_t inDay = ms % kMsPerDay;
    if (inDay < 0)
        inDay += kMsPerDay;
    std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out of doe before dividing by 365, so the last day of a leap year does
    // not spill into the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    CivilTime t;
    // January and February close the March-based year, so they get one year added back.
    t.year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
    t.month = static_cast<int>(m);
    t.day = static_cast<int>(d);
    t.hour = static_cast<int>(inDay / 3600000);
    t.minute = static_cast<int>(inDay / 60000 % 60);
    t.second = static_cast<int>(inDay / 1000 % 60);
    t.millisecond = static_cast<int>(inDay % 1000);
    return t;
}

std::int64_t CivilTime::ToUnixMs() const {
    std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return days * kMsPerDay + static_cast<std::int64_t>(hour) * 3600000 + minute * 60000LL + second * 1000LL +
           millisecond;
}

int CivilTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

bool CivilTime::IsValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month);
}

std::optional<std::int64_t> CivilTime::TryParseExactUtcMs(std::string_view text, std::string_view pattern) {
    // Fields the pattern leaves out keep their defaults: "yyyy-MM" gives midnight on the first of
    // the month.
    CivilTime t;
    std::size_t pos = 0;
    std::size_t p = 0;
    while (p < pattern.size()) {
        std::string_view rest = pattern.substr(p);
        int* field = nullptr;
        int width = 2;
        if (rest.substr(0, 4) == "yyyy") {
            field = &t.year;
            width = 4;
        } else if (rest.substr(0, 2) == "MM") {
            field = &t.month;
        } else if (rest.substr(0, 2) == "dd") {
            field = &t.day;
        } else if (rest.substr(0, 2) == "HH") {
            field = &t.hour;
        } else if (rest.substr(0, 2) == "mm") {
            field = &t.minute;
        } else if (rest.substr(0, 2) == "ss") {
            field = &t.second;
        }
        if (field != nullptr) {
            if (!ReadDigits(text, pos, width, *field))
                return std::nullopt;
            p += static_cast<std::size_t>(width);
            continue;
        }
        if (pos >= text.size() || text[pos] != pattern[p])
            return std::nullopt;
        ++pos;
        ++p;
    }
    if (pos != text.size())
        return std::nullopt;
    // ReadDigits takes no sign, so the time fields need only upper bounds. 2026-02-29 is refused,
    // and so is a leap second written as 60.
    if (!IsValidDate(t.year, t.month, t.day) || t.hour > 23 || t.minute > 59 || t.second > 59)
        return std::nullopt;
    return t.ToUnixMs();
}

}  // namespace platform
