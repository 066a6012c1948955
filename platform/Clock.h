// The device clock: UTC milliseconds and the local zone. Injectable for tests and for the debug overrides.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

class DeviceClock {
  public:
    static std::int64_t NowUtcMs();
    // The local zone's offset from UTC in minutes at the given instant (the system zone unless fixed).
    static int LocalOffsetMinutes(std::int64_t utcMs);
    // The local wall-clock time of the instant written as Unix milliseconds (read it as UTC to format it).
    static std::int64_t ToLocalWallClockMs(std::int64_t utcMs);

    static void SetFixedUtcMs(std::optional<std::int64_t> utcMs);  // nullopt: the real clock again.
    static void AdvanceMs(std::int64_t ms);                        // Only while fixed.
    static void SetFixedLocalOffsetMinutes(std::optional<int> minutes);
};

}  // namespace platform
