// The injectable device clock, the system zone through the C library, and the seedable generator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <set>
#include <vector>

#include "platform/Clock.h"
#include "platform/Random.h"
#include "tests/fixtures/TestEnvironment.h"

namespace {

using platform::DeviceClock;
using platform::Random;

TEST(A_Clock, FixedTimeAdvancesOnlyWhenAsked) {
    EXPECT_EQ(DeviceClock::NowUtcMs(), pexla_test::kFixedNowUtcMs);
    DeviceClock::AdvanceMs(1500);
    EXPECT_EQ(DeviceClock::NowUtcMs(), pexla_test::kFixedNowUtcMs + 1500);
    DeviceClock::SetFixedLocalOffsetMinutes(-300);
    EXPECT_EQ(DeviceClock::LocalOffsetMinutes(0), -300);
    // An offset of -300 minutes is -18000000 ms, so 1000000000 turns into 982000000.
    EXPECT_EQ(DeviceClock::ToLocalWallClockMs(1000000000), 1000000000 - 300 * 60000);

    DeviceClock::SetFixedUtcMs(std::nullopt);
    std::int64_t real = DeviceClock::NowUtcMs();
    EXPECT_GT(real, 1700000000000);    // After 2023: the system clock.
    DeviceClock::AdvanceMs(86400000);  // Ignored while the clock is real.
    // The margin of a whole day is far more than the two reads can take, so this fails only if the
    // advance was counted.
    EXPECT_LT(DeviceClock::NowUtcMs(), real + 86400000);
}

TEST(A_Clock, SystemZoneFollowsDaylightSaving) {
    ::setenv("TZ", "Europe/Berlin", 1);
    ::tzset();
    // Dropping the fixed offset makes the clock use the C library's zone, which tzset has just
    // taken from TZ.
    DeviceClock::SetFixedLocalOffsetMinutes(std::nullopt);
    EXPECT_EQ(DeviceClock::LocalOffsetMinutes(1767225600000), 60);   // 2026-01-01.
    EXPECT_EQ(DeviceClock::LocalOffsetMinutes(1782864000000), 120);  // 2026-07-01.
    ::setenv("TZ", "America/St_Johns", 1);
    ::tzset();
    // Newfoundland winter time is three and a half hours behind UTC, which checks an offset that
    // is negative and not a whole hour.
    EXPECT_EQ(DeviceClock::LocalOffsetMinutes(1767225600000), -210);
}

TEST(A_Random, SameSeedSameDrawsAndRangesHold) {
    // Each value joins a whole-number draw with a fractional one, so a difference in either
    // generator call shows in the comparison.
    auto draw = [] {
        std::vector<double> values;
        for (int i = 0; i < 5; ++i)
            values.push_back(Random::Range(0, 1000) + Random::Value01());
        return values;
    };
    Random::Seed(99);
    std::vector<double> first = draw();
    Random::Seed(99);
    EXPECT_EQ(draw(), first);

    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed range gives its lower bound instead of failing.
    EXPECT_EQ(Random::Range(5, 2), 5);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 3);
        seen.insert(v);
        double u = Random::Value01();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        float f = Random::Range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
    }
    // The upper bound is excluded, so the values are -3 to 2; in 2000 draws a missing one is
    // practically impossible.
    EXPECT_EQ(seen.size(), 6u);
    // The width of this range, 4294967295, does not fit in an int, so it must be worked out in a
    // wider or unsigned type.
    int extreme = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(extreme, std::numeric_limits<int>::max());
}

}  // namespace
