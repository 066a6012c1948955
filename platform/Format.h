// Positional formatting ("{0} of {1}") of texts known only at run time, such as localised patterns.
#pragma once

#include <fmt/format.h>

#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// The widest field or longest precision a pattern may ask for. Patterns come from translation tables and
// server texts: "{0:2000000000}" would otherwise allocate gigabytes for one line.
inline constexpr long kMaxFormatFieldSize = 1024;

// False, with *why saying so, when a replacement field of the pattern asks for a width or precision above
// kMaxFormatFieldSize. Says nothing of other faults of the pattern (the formatter finds those).
bool FormatPatternIsBounded(std::string_view pattern, std::string* why = nullptr);
// Writes the refusal of a pattern to the device log (an error line naming the pattern).
void ReportRefusedPattern(std::string_view pattern, std::string_view why);

// Throws fmt::format_error (a std::runtime_error) when the pattern does not fit the arguments or asks for a
// field wider than kMaxFormatFieldSize.
template <typename... Args>
std::string Format(std::string_view pattern, Args&&... args) {
    std::string why;
    if (!FormatPatternIsBounded(pattern, &why))
        throw fmt::format_error(why);
    return fmt::vformat(pattern, fmt::make_format_args(args...));
}

// nullopt instead of a throw, for callers that fall back to another text. A refused pattern is logged.
template <typename... Args>
std::optional<std::string> TryFormat(std::string_view pattern, Args&&... args) {
    try {
        std::string why;
        if (!FormatPatternIsBounded(pattern, &why)) {
            ReportRefusedPattern(pattern, why);
            return std::nullopt;
        }
        return fmt::vformat(pattern, fmt::make_format_args(args...));
    } catch (const fmt::format_error&) {
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        ReportRefusedPattern(pattern, "out of memory");
        return std::nullopt;
    }
}

}  // namespace platform
