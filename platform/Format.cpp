// The bound on the field sizes of run-time patterns.
#include "platform/Format.h"

#include <cctype>

#include "platform/Log.h"

namespace platform {

bool FormatPatternIsBounded(std::string_view pattern, std::string* why) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '{')
            continue;
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            ++i;  // An escaped brace.
            continue;
        }
        // The field runs to its closing brace; nested braces (a width taken from an argument) are inside.
        std::size_t end = i + 1;
        int depth = 1;
        while (end < pattern.size() && depth > 0) {
            if (pattern[end] == '{')
                ++depth;
            else if (pattern[end] == '}')
                --depth;
            ++end;
        }
        const std::string_view field = pattern.substr(i + 1, end - i - 1);
        const std::size_t colon = field.find(':');
        if (colon != std::string_view::npos) {
            // Every run of digits in the format spec is a width, a precision or a one-digit fill.
            const std::string_view spec = field.substr(colon + 1);
            for (std::size_t k = 0; k < spec.size();) {
                if (!std::isdigit(static_cast<unsigned char>(spec[k]))) {
                    ++k;
                    continue;
                }
                long value = 0;
                std::size_t start = k;
                while (k < spec.size() && std::isdigit(static_cast<unsigned char>(spec[k]))) {
                    if (value <= kMaxFormatFieldSize)
                        value = value * 10 + (spec[k] - '0');
                    ++k;
                }
                if (value > kMaxFormatFieldSize) {
                    if (why != nullptr)
                        *why = "field size " + std::string(spec.substr(start, k - start)) + " above " +
                               std::to_string(kMaxFormatFieldSize);
                    return false;
                }
            }
        }
        i = end - 1;
    }
    return true;
}

void ReportRefusedPattern(std::string_view pattern, std::string_view why) {
    Log::Write(LogLevel::Error,
               "Format: pattern refused (" + std::string(why) + "): " + std::string(pattern.substr(0, 200)));
}

}  // namespace platform
