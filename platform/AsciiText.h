// Letter case, blanks and URI escapes of ASCII text (protocol words, stored words, setting values, link
// parts), the same whatever the device's locale: bytes outside A to Z and the six C blanks keep their case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class AsciiText {
  public:
    AsciiText() = delete;

    static bool IsBlank(char c);  // Space, tab, line feed, vertical tab, form feed or carriage return.
    static std::string_view TrimBlanks(std::string_view text);  // Blanks at both ends removed.

    static char ToLower(char c);  // A to Z only.
    static std::string ToLower(std::string_view text);
    static bool EqualsIgnoringCase(std::string_view a, std::string_view b);
    static bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);

    static int HexDigitValue(char c);  // 0 to 15 for 0-9, a-f and A-F; -1 for anything else.

    // Every byte but the URI unreserved ones (A-Z, a-z, 0-9, "-", "_", ".", "~") and those in alsoPlain
    // written as "%XY" (upper-case hexadecimal); a space becomes "%20", never "+".
    static std::string PercentEncode(std::string_view text, std::string_view alsoPlain = {});
    // "%XY" escapes decoded; nullopt when a "%" is not followed by two hexadecimal digits. "+" stays "+".
    static std::optional<std::string> PercentDecode(std::string_view text);
};

}  // namespace platform
