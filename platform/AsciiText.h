// Letter case and blanks of ASCII text (protocol words, stored words, setting values), the same whatever
// the device's locale: bytes outside A to Z and the six C blanks are left as they are.
#pragma once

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

    static int HexDigitValue(char c);  // 0 to 15 for 0-9, a-f and A-F; -1 for anything else.
};

}  // namespace platform
