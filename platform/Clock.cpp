// The device clock: the system clock unless a test or a debug override fixed it.
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace platform {
namespace {

// Atomics because the HTTP and ad threads read the clock too.
std::atomic<bool> fixedTime{false};
std::atomic<std::int64_t> fixedUtcMs{0};
std::atomic<bool> fixedOffset{false};
std::atomic<int> fixedOffsetMinutes{0};

std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
    std::int64_t quotient = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0)))
        --quotient;
    return quotient;
}

}  // namespace

std::int64_t DeviceClock::NowUtcMs() {
    if (fixedTime.load())
        return fixedUtcMs.load();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int DeviceClock::LocalOffsetMinutes(std::int64_t utcMs) {
    if (fixedOffset.load())
        return fixedOffsetMinutes.load();
    // Floored, so an instant 500 ms before 1970 falls in second -1 rather than second 0.
    std::time_t seconds = static_cast<std::time_t>(FloorDiv(utcMs, 1000));
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr)
        return 0;
    // tm_gmtoff is in seconds east of UTC and includes daylight time in force at that instant:
    // 19800 gives 330 minutes.
    return static_cast<int>(local.tm_gmtoff / 60);
}

std::int64_t DeviceClock::ToLocalWallClockMs(std::int64_t utcMs) {
    return utcMs + static_cast<std::int64_t>(LocalOffsetMinutes(utcMs)) * 60000;
}

void DeviceClock::SetFixedUtcMs(std::optional<std::int64_t> utcMs) {
    // The value goes in before the flag is raised, so a thread that sees the clock newly fixed
    // never reads the value from before.
    if (utcMs)
        fixedUtcMs.store(*utcMs);
    fixedTime.store(utcMs.has_value());
}

void DeviceClock::AdvanceMs(std::int64_t ms) {
    if (fixedTime.load())
        fixedUtcMs.fetch_add(ms);
}

void DeviceClock::SetFixedLocalOffsetMinutes(std::optional<int> minutes) {
    // Same order as for the fixed time: minutes first, then the flag.
    if (minutes)
        fixedOffsetMinutes.store(*minutes);
    fixedOffset.store(minutes.has_value());
}

}  // namespace platform
