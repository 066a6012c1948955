// Positional formatting ("{0} of {1}") of texts known only at run time, such as localised patterns.
#pragma once

#include <fmt/format.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// Throws fmt::format_error (a std::runtime_error) when the pattern does not fit the arguments.
template <typename... Args>
std::string Format(std::string_view pattern, Args&&... args) {
    return fmt::vformat(pattern, fmt::make_format_args(args...));
}

// nullopt instead of a throw, for callers that fall back to another text.
template <typename... Args>
std::optional<std::string> TryFormat(std::string_view pattern, Args&&... args) {
    try {
        return fmt::vformat(pattern, fmt::make_format_args(args...));
    } catch (const fmt::format_error&) {
        return std::nullopt;
    }
}

}  // namespace platform
