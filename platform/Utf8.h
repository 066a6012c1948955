// Writing Unicode code points as UTF-8.
#pragma once

#include <string>

namespace platform {

class Utf8 {
  public:
    Utf8() = delete;

    // Appends the code point's one to four bytes; the caller passes a code point below 0x110000.
    static void Append(std::string& out, char32_t cp);
};

}  // namespace platform
