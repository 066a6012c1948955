// Culture tables and the number and date codecs over them.
#include "platform/Culture.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "platform/AsciiText.h"
#include "platform/CivilTime.h"

namespace platform {
namespace {

using Months = std::array<std::string_view, 12>;

// Every month table here runs January to December, and callers index it with month - 1, so the
// order of the entries matters. The entries are string views on literals, which live as long as
// the program; views on temporary strings would dangle.
constexpr Months kEnglishMonths = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
constexpr Months kEnglishAbbr = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr Months kGermanMonths = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                  "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
constexpr Months kGermanAbbr = {"Jan.", "Feb.", "März",  "Apr.", "Mai",  "Juni",
                                "Juli", "Aug.", "Sept.", "Okt.", "Nov.", "Dez."};
constexpr Months kFrenchMonths = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                  "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
constexpr Months kFrenchAbbr = {"janv.", "févr.", "mars",  "avr.", "mai",  "juin",
                                "juil.", "août",  "sept.", "oct.", "nov.", "déc."};
constexpr Months kSpanishMonths = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                                   "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
constexpr Months kSpanishAbbr = {"ene", "feb", "mar",  "abr", "may", "jun",
                                 "jul", "ago", "sept", "oct", "nov", "dic"};
constexpr Months kPortugueseMonths = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                      "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
constexpr Months kPortugueseAbbr = {"jan.", "fev.", "mar.", "abr.", "mai.", "jun.",
                                    "jul.", "ago.", "set.", "out.", "nov.", "dez."};
constexpr Months kItalianMonths = {"gennaio", "febbraio", "marzo",     "aprile",  "maggio",   "giugno",
                                   "luglio",  "agosto",   "settembre", "ottobre", "novembre", "dicembre"};
constexpr Months kItalianAbbr = {"gen", "feb", "mar", "apr", "mag", "giu",
                                 "lug", "ago", "set", "ott", "nov", "dic"};
constexpr Months kRussianMonths = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                                   "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};
// Russian needs two sets of names: a month standing alone is "март", but after a day number it is
// "марта". The other languages pass the same table for both forms.
constexpr Months kRussianMonthsGenitive = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                           "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
constexpr Months kRussianAbbr = {"янв.", "февр.", "март",  "апр.", "май",   "июнь",
                                 "июль", "авг.",  "сент.", "окт.", "нояб.", "дек."};
constexpr Months kRussianAbbrGenitive = {"янв.", "февр.", "мар.",  "апр.", "мая",   "июн.",
                                         "июл.", "авг.",  "сент.", "окт.", "нояб.", "дек."};

// "\u00A0" is the no-break space, "\u202F" the narrow no-break space (French digit groups).
const Culture::Data kTables[] = {
    {"", ".", ",", "-", "+", "/", "MM/dd/yyyy", kEnglishMonths, kEnglishMonths, kEnglishAbbr, kEnglishAbbr},
    {"en-US", ".", ",", "-", "+", "/", "M/d/yyyy", kEnglishMonths, kEnglishMonths, kEnglishAbbr,
     kEnglishAbbr},
    {"en-GB", ".", ",", "-", "+", "/", "dd/MM/yyyy", kEnglishMonths, kEnglishMonths, kEnglishAbbr,
     kEnglishAbbr},
    {"de-DE", ",", ".", "-", "+", ".", "dd.MM.yyyy", kGermanMonths, kGermanMonths, kGermanAbbr, kGermanAbbr},
    {"fr-FR", ",", "\u202F", "-", "+", "/", "dd/MM/yyyy", kFrenchMonths, kFrenchMonths, kFrenchAbbr,
     kFrenchAbbr},
    {"es-ES", ",", ".", "-", "+", "/", "dd/MM/yyyy", kSpanishMonths, kSpanishMonths, kSpanishAbbr,
     kSpanishAbbr},
    {"pt-BR", ",", ".", "-", "+", "/", "dd/MM/yyyy", kPortugueseMonths, kPortugueseMonths, kPortugueseAbbr,
     kPortugueseAbbr},
    {"it-IT", ",", ".", "-", "+", "/", "dd/MM/yyyy", kItalianMonths, kItalianMonths, kItalianAbbr,
     kItalianAbbr},
    {"ru-RU", ",", "\u00A0", "-", "+", ".", "dd.MM.yyyy", kRussianMonths, kRussianMonthsGenitive,
     kRussianAbbr, kRussianAbbrGenitive},
};

// Builds the list once, on first use, and nothing changes it afterwards. That is what lets TryGet
// and CurrentPointer hand out plain pointers to its elements: adding entries later could
// reallocate the vector and leave them dangling. The order of kTables carries over, and the
// invariant culture must stay first because Invariant() takes front().
const std::vector<Culture>& AllCultures() {
    static const std::vector<Culture> cultures = [] {
        std::vector<Culture> list;
        for (const Culture::Data& data : kTables)
            list.emplace_back(data);
        return list;
    }();
    return cultures;
}

// "de_DE.UTF-8@euro" -> "de-de"; "C" and "POSIX" -> "".
std::string NormaliseName(std::string_view name) {
    // The encoding and modifier go first, so that "C.UTF-8" is also recognised as "C" below. That
    // comparison is case-sensitive and runs before the lowercasing.
    std::size_t cut = name.find_first_of(".@");
    if (cut != std::string_view::npos)
        name = name.substr(0, cut);
    if (name == "C" || name == "POSIX")
        return "";
    std::string out;
    for (char c : name)
        out += c == '_' ? '-' : AsciiText::ToLower(c);
    return out;
}

// Expects the output of NormaliseName, where the separator is a hyphen. Without one, find gives
// npos and substr returns the whole text, so "de" stays "de". The result is a view into the
// argument, which must outlive it.
std::string_view LanguageOf(std::string_view normalised) {
    return normalised.substr(0, normalised.find('-'));
}

std::string DeviceLocaleName() {
    // The first variable that is set and not empty wins, so LC_ALL overrides LC_NUMERIC, which
    // overrides LANG. An empty value counts as unset and the search goes on.
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0')
            return value;
    }
    return "";
}

// Guards the pointer behind CurrentPointer(). As a function-local static it is constructed on
// first use, so it is ready even for a caller running during static initialisation.
std::mutex& CurrentMutex() {
    static std::mutex mutex;
    return mutex;
}

// Null means that no culture has been chosen yet and Current() must ask the device. It returns a
// reference so that callers can assign through it; they must hold CurrentMutex() while reading or
// writing.
const Culture*& CurrentPointer() {
    static const Culture* current = nullptr;
    return current;
}

bool ConsumePrefix(std::string_view& text, std::string_view prefix) {
    // An empty prefix counts as no match. Otherwise an empty negative sign would match every text
    // and turn every number negative. A text shorter than the prefix is fine, since substr clamps
    // the length.
    if (prefix.empty() || text.substr(0, prefix.size()) != prefix)
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

// Reads the sign; true when it was negative.
bool ConsumeSign(std::string_view& text, const Culture::Data& data) {
    // At most one sign is taken, so in "+-5" the minus stays behind and the digit checks of the
    // callers reject it.
    if (ConsumePrefix(text, data.negativeSign))
        return true;
    ConsumePrefix(text, data.positiveSign);
    return false;
}

// Groups read with a no-break space also accept a plain one, as typed text has it.
bool ConsumeGroupSeparator(std::string_view& text, const Culture::Data& data) {
    if (ConsumePrefix(text, data.groupSeparator))
        return true;
    if ((data.groupSeparator == "\u00A0" || data.groupSeparator == "\u202F") && !text.empty() &&
        text[0] == ' ') {
        // The plain space is a single byte, while both no-break spaces take several bytes in UTF-8
        // and are removed whole by ConsumePrefix.
        text.remove_prefix(1);
        return true;
    }
    return false;
}

// Accepts blanks around the text, one optional culture sign and then digits only. Group separators
// are not accepted, so "1.234" fails in de-DE even though ParseDouble reads it as 1234. Both min
// and max are inclusive.
std::optional<std::int64_t> ParseInteger(std::string_view text, const Culture::Data& data, std::int64_t min,
                                         std::int64_t max) {
    text = AsciiText::TrimBlanks(text);
    bool negative = ConsumeSign(text, data);
    // Catches empty text, blanks alone and a lone sign, which would otherwise come out as zero.
    if (text.empty())
        return std::nullopt;
    // Accumulated as a negative number so that the minimum value fits.
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        int digit = c - '0';
        // Tests before multiplying, since signed overflow is undefined. Division truncates toward
        // zero, which gives the lowest value that still has room for the digit. With
        // -922337203685477580 so far, an 8 passes and lands exactly on the 64-bit minimum, while
        // for a 9 the limit is -922337203685477579 and the text is refused.
        if (value < (std::numeric_limits<std::int64_t>::min() + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // The minimum has no positive counterpart, so "9223372036854775808" without a minus must
        // fail here; negating it would overflow.
        if (value == std::numeric_limits<std::int64_t>::min())
            return std::nullopt;
        value = -value;
    }
    if (value < min || value > max)
        return std::nullopt;
    return value;
}

// Rewrites a culture's float text in the C form ("-12.5e3") that from_chars reads; nullopt when the text
// is not in the float form.
std::optional<std::string> CanonicalFloat(std::string_view text, const Culture::Data& data, bool& special,
                                          double& specialValue) {
    special = false;
    text = AsciiText::TrimBlanks(text);
    bool negative = ConsumeSign(text, data);
    // A leading plus is dropped rather than copied, because from_chars does not accept one.
    std::string out = negative ? "-" : "";
    // These words are the same in every culture and match what FormatReal writes, so formatted
    // infinities and NaN can be read back. For them the value travels in specialValue, and the
    // returned text only signals success.
    if (AsciiText::EqualsIgnoringCase(text, "Infinity") || text == "\u221E") {
        special = true;
        specialValue =
            negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return out;
    }
    if (AsciiText::EqualsIgnoringCase(text, "NaN")) {
        special = true;
        specialValue = std::numeric_limits<double>::quiet_NaN();
        return out;
    }
    // Digit groups must be well formed ("12.345.678" in de-DE): a text written in a culture with the
    // other separators ("0.5" read in de-DE) then fails instead of turning into another number.
    int digits = 0;
    int groupDigits = 0;
    bool grouped = false;
    bool leadingZero = false;
    while (!text.empty()) {
        char c = text[0];
        if (c >= '0' && c <= '9') {
            // Only the very first digit decides this. A leading zero is allowed in a plain number
            // such as "007" but not before a group separator.
            if (digits == 0)
                leadingZero = c == '0';
            out += c;
            ++digits;
            ++groupDigits;
            text.remove_prefix(1);
        } else if (digits > 0 && ConsumeGroupSeparator(text, data)) {
            // The first group may have one to three digits and each later one must have exactly
            // three. So "1234,567" fails in en-US at the comma, with four digits counted.
            bool firstGroupOk = !grouped && groupDigits <= 3 && !leadingZero;
            if (!(grouped ? groupDigits == 3 : firstGroupOk))
                return std::nullopt;
            grouped = true;
            groupDigits = 0;
        } else {
            break;
        }
    }
    // The last group has no separator after it to trigger the check in the loop. This is what
    // rejects "1.5" in de-DE, where a single digit follows the group separator, and also a
    // trailing separator as in "1,".
    if (grouped && groupDigits != 3)
        return std::nullopt;
    if (ConsumePrefix(text, data.decimalSeparator)) {
        out += '.';
        while (!text.empty() && text[0] >= '0' && text[0] <= '9') {
            out += text[0];
            // Digits on both sides of the separator share one count, so "5." and ".5" are both
            // accepted in en-US but a lone "." is not.
            ++digits;
            text.remove_prefix(1);
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (!text.empty() && (text[0] == 'e' || text[0] == 'E')) {
        text.remove_prefix(1);
        out += 'e';
        // The exponent takes the plain hyphen as well as the culture's own negative sign,
        // whichever the text uses.
        if (ConsumePrefix(text, data.negativeSign) || ConsumePrefix(text, "-")) {
            out += '-';
        } else {
            ConsumePrefix(text, data.positiveSign);
        }
        int exponentDigits = 0;
        while (!text.empty() && text[0] >= '0' && text[0] <= '9') {
            out += text[0];
            ++exponentDigits;
            text.remove_prefix(1);
        }
        if (exponentDigits == 0)
            return std::nullopt;
    }
    // Anything left over, such as a blank inside the number or a second decimal separator, makes
    // the whole text invalid instead of being ignored.
    if (!text.empty())
        return std::nullopt;
    return out;
}

// Parses directly into T, so a float is rounded once from the decimal text and not a second time
// through double. The text is first rewritten by CanonicalFloat because from_chars knows only the
// C form.
template <typename T>
std::optional<T> ParseReal(std::string_view text, const Culture::Data& data) {
    bool special = false;
    double specialValue = 0;
    std::optional<std::string> canonical = CanonicalFloat(text, data, special, specialValue);
    if (!canonical)
        return std::nullopt;
    if (special)
        return static_cast<T>(specialValue);
    T value{};
    const char* begin = canonical->data();
    const char* end = begin + canonical->size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // A magnitude too large for T is a failure, not infinity: "1e39" gives nullopt as a float but
    // parses as a double.
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

// Puts the culture's signs and separator into a C-form number text.
std::string Localise(std::string_view text, const Culture::Data& data) {
    std::string out;
    // One pass over the source characters, so a separator just inserted is never replaced again.
    // In de-DE "1.5e-07" becomes "1,5E-07".
    for (char c : text) {
        if (c == '-') {
            out += data.negativeSign;
        } else if (c == '.') {
            out += data.decimalSeparator;
        } else if (c == 'e') {
            out += 'E';
        } else if (c == '+') {
            out += data.positiveSign;
        } else {
            out += c;
        }
    }
    return out;
}

template <typename T>
std::string FormatReal(T value, const Culture::Data& data) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? std::string(data.negativeSign) + "Infinity" : "Infinity";
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc())
        return "NaN";
    return Localise(std::string_view(buffer, static_cast<std::size_t>(ptr - buffer)), data);
}

// Expects bare digits. The first group takes the remainder, or three when the length divides
// evenly: "1234567" has 7 % 3 = 1, giving "1", "234", "567". A sign would be counted as a digit,
// turning "-123" into "-,123" in en-US, so callers strip it first.
std::string GroupDigits(std::string_view digits, const Culture::Data& data) {
    std::string out;
    std::size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out += digits.substr(0, first);
    for (std::size_t i = first; i < digits.size(); i += 3) {
        out += data.groupSeparator;
        out += digits.substr(i, 3);
    }
    return out;
}

std::string TwoDigits(int value) {
    return fmt::format("{:02}", value);
}

}  // namespace

const Culture& Culture::Invariant() {
    return AllCultures().front();
}

// Looks up the device's culture on the first call and keeps it until SetCurrent or
// ResetCurrentToDevice changes it. The lookup runs under the lock, which works because ForLocale
// never takes that mutex itself. The returned reference stays valid after a later switch; it just
// keeps naming the earlier culture.
const Culture& Culture::Current() {
    std::lock_guard<std::mutex> lock(CurrentMutex());
    if (CurrentPointer() == nullptr)
        CurrentPointer() = &ForLocale(DeviceLocaleName());
    return *CurrentPointer();
}

bool Culture::SetCurrent(std::string_view name) {
    // TryGet answers null for an empty name, so "", "C" and "POSIX" are mapped to the invariant
    // culture here. An unknown name returns false and leaves the current culture as it was.
    const Culture* culture = NormaliseName(name).empty() ? &Invariant() : TryGet(name);
    if (culture == nullptr)
        return false;
    std::lock_guard<std::mutex> lock(CurrentMutex());
    CurrentPointer() = culture;
    return true;
}

void Culture::ResetCurrentToDevice() {
    std::lock_guard<std::mutex> lock(CurrentMutex());
    // Only clears the choice; the environment is read again at the next call to Current().
    CurrentPointer() = nullptr;
}

// Finds a culture by its normalised name, so "de_DE" and "DE-de" both match "de-DE". Null means no
// match, which includes names that stand for the invariant culture.
const Culture* Culture::TryGet(std::string_view name) {
    std::string wanted = NormaliseName(name);
    if (wanted.empty())
        return nullptr;
    for (const Culture& culture : AllCultures()) {
        if (!culture.IsInvariant() && NormaliseName(culture.Name()) == wanted)
            return &culture;
    }
    // A bare language ("es") names the first culture of that language in the table.
    if (wanted.find('-') == std::string::npos) {
        // Table order decides here: "en" gives en-US because it stands before en-GB. A name with
        // an unknown region, such as "de-AT", does not get this far; ForLocale handles that
        // fallback.
        for (const Culture& culture : AllCultures()) {
            if (!culture.IsInvariant() && LanguageOf(NormaliseName(culture.Name())) == wanted)
                return &culture;
        }
    }
    return nullptr;
}

// Always yields a culture, trying the full name, then its language, then the invariant one.
// "de_AT.UTF-8" becomes "de-at", finds no exact match and ends at de-DE through "de", while
// "ja_JP" ends at the invariant culture.
const Culture& Culture::ForLocale(std::string_view localeName) {
    std::string wanted = NormaliseName(localeName);
    if (wanted.empty())
        return Invariant();
    if (const Culture* exact = TryGet(wanted))
        return *exact;
    if (const Culture* language = TryGet(LanguageOf(wanted)))
        return *language;
    return Invariant();
}

std::string Culture::FormatInteger(std::int64_t value) const {
    return Localise(std::to_string(value), data_);
}

std::string Culture::FormatN0(std::int64_t value) const {
    std::string digits = std::to_string(value);
    bool negative = digits[0] == '-';
    // The sign is removed from the text instead of negating the value, because the 64-bit minimum
    // cannot be negated.
    if (negative)
        digits.erase(0, 1);
    return (negative ? std::string(data_.negativeSign) : std::string()) + GroupDigits(digits, data_);
}

std::string Culture::FormatN0(double value) const {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? std::string(data_.negativeSign) + "Infinity" : "Infinity";
    // Rounds halves away from zero, so 2.5 gives 3; leaving it to the format call would round that
    // tie to even and give 2.
    double rounded = std::round(value);
    std::string digits = fmt::format("{:.0f}", std::fabs(rounded));
    // Tested on the rounded value, so -0.4 prints as "0" and not "-0".
    bool negative = rounded < 0;
    return (negative ? std::string(data_.negativeSign) : std::string()) + GroupDigits(digits, data_);
}

std::string Culture::FormatFloat(float value) const {
    return FormatReal(value, data_);
}

std::string Culture::FormatDouble(double value) const {
    return FormatReal(value, data_);
}

std::string Culture::MonthAbbreviation(int month) const {
    // A month outside 1 to 12 gives an empty text instead of reading past the table.
    if (month < 1 || month > 12)
        return "";
    return std::string(data_.monthAbbreviations[static_cast<std::size_t>(month - 1)]);
}

// Walks the pattern once to see whether a day is shown and a second time to write the output.
// Repeated letters form one token whose length selects the form; quoted and backslash-escaped text
// is copied literally. A pattern of just "d" stands for the culture's short date, not for the day
// number.
std::string Culture::FormatDate(std::int64_t wallClockMs, std::string_view pattern) const {
    if (pattern == "d")
        pattern = data_.shortDatePattern;
    CivilTime t = CivilTime::FromUnixMs(wallClockMs);
    // Month names take their genitive form when the pattern also shows a day, as in "d MMM yyyy".
    bool withDay = false;
    // This needs its own pass because the day may come after the month, as in "MMMM d". Quoted and
    // escaped letters are skipped so that a literal "d" does not switch the form. In ru-RU, March
    // appears as "марта" with "d MMMM" but as "март" with "MMMM yyyy".
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '\'' || pattern[i] == '"') {
            std::size_t close = pattern.find(pattern[i], i + 1);
            i = close == std::string_view::npos ? pattern.size() : close;
        } else if (pattern[i] == '\\') {
            ++i;
        } else if (pattern[i] == 'd') {
            withDay = true;
        }
    }
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        if (c == '\'' || c == '"') {
            std::size_t close = pattern.find(c, i + 1);
            // An unclosed quote runs to the end of the pattern. Setting i to close + 1 then moves
            // past the end, which the loop condition tolerates.
            if (close == std::string_view::npos)
                close = pattern.size();
            out += pattern.substr(i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        if (c == '\\') {
            // A backslash at the very end has nothing to escape and is dropped.
            if (i + 1 < pattern.size())
                out += pattern[i + 1];
            i += 2;
            continue;
        }
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        std::size_t month = static_cast<std::size_t>(t.month - 1);
        switch (c) {
            case 'd':
                // Two or more letters all give the two-digit day; there is no form with weekday
                // names.
                out += run == 1 ? std::to_string(t.day) : TwoDigits(t.day);
                break;
            case 'M':
                if (run == 1) {
                    out += std::to_string(t.month);
                } else if (run == 2) {
                    out += TwoDigits(t.month);
                } else if (run == 3) {
                    out +=
                        withDay ? data_.monthAbbreviationsGenitive[month] : data_.monthAbbreviations[month];
                } else {
                    out += withDay ? data_.monthNamesGenitive[month] : data_.monthNames[month];
                }
                break;
            case 'y':
                if (run <= 2) {
                    // For 2005, "y" gives "5" and "yy" gives "05".
                    out += run == 1 ? std::to_string(t.year % 100) : TwoDigits(t.year % 100);
                } else {
                    // The run length is the minimum width, so "yyyy" writes year 33 as "0033",
                    // while "yyy" still shows all four digits of 2024.
                    out += fmt::format("{:0{}}", t.year, run);
                }
                break;
            case 'H':
                out += run == 1 ? std::to_string(t.hour) : TwoDigits(t.hour);
                break;
            case 'h': {
                // Midnight and noon both show as 12, and 13 becomes 1. No letter here produces an
                // AM or PM mark; a "t" is copied like other text.
                int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
                out += run == 1 ? std::to_string(hour12) : TwoDigits(hour12);
                break;
            }
            case 'm':
                out += run == 1 ? std::to_string(t.minute) : TwoDigits(t.minute);
                break;
            case 's':
                out += run == 1 ? std::to_string(t.second) : TwoDigits(t.second);
                break;
            case '/':
                // The slash is a placeholder for the culture's date separator: "dd/MM" comes out
                // with a dot in de-DE. A literal slash has to be quoted or escaped.
                for (std::size_t k = 0; k < run; ++k)
                    out += data_.dateSeparator;
                break;
            default:
                // Other characters are copied as often as they occur, which also passes the bytes
                // of UTF-8 text through unchanged.
                out.append(run, c);
                break;
        }
        // Only tokens reach this line; the quote and escape branches advance i themselves before
        // they continue.
        i += run;
    }
    return out;
}

std::optional<int> Culture::ParseInt(std::string_view text) const {
    std::optional<std::int64_t> value =
        ParseInteger(text, data_, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!value)
        return std::nullopt;
    // The cast cannot lose anything, since ParseInteger has already refused values outside int's
    // range, such as "2147483648".
    return static_cast<int>(*value);
}

std::optional<std::int64_t> Culture::ParseLong(std::string_view text) const {
    return ParseInteger(text, data_, std::numeric_limits<std::int64_t>::min(),
                        std::numeric_limits<std::int64_t>::max());
}

std::optional<float> Culture::ParseFloat(std::string_view text) const {
    return ParseReal<float>(text, data_);
}

std::optional<double> Culture::ParseDouble(std::string_view text) const {
    return ParseReal<double>(text, data_);
}

}  // namespace platform
