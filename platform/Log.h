// The device's log at debug, warning and error level: stderr and pexla.log in the data folder (capped at
// 1 MiB; the previous part is kept as pexla.log.1).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Debug, Warning, Error };

class Log {
  public:
    // Never throws. Control bytes and bytes that are not UTF-8 are written escaped ("\n", "\x1b"), so
    // no text can forge a line or break a reader of the log (the test sink gets the text as given).
    static void Write(LogLevel level, std::string_view text);
    static std::string Escape(std::string_view text);
    // Test seam: receives every line instead of the real log while set; an empty function restores it.
    static void SetSinkForTest(std::function<void(LogLevel, std::string_view)> sink);
};

}  // namespace platform
