// The simulated remote-configuration service's readings: numbers out of range are held at the ends,
// non-finite and unreadable values give nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/RemoteConfigService.h"

using Value = platform::RemoteConfigService::ConfigValue;

namespace {

// Wraps a raw value as a configuration value from the remote source, which the tests then read as
// an integer, real, boolean or text. A reading that makes no sense for the stored type gives
// nullopt, and so does a value left empty.
Value Of(platform::RemoteConfigService::Value v) {
    Value value;
    value.source = Value::Source::Remote;
    value.value = std::move(v);
    return value;
}

}  // namespace

TEST(C_RemoteConfigService, LongReadingsClampRealsAndRefuseTheRest) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(Of(std::int64_t{42}).LongValue(), 42);
    // Fractions are cut toward zero, so 2.9 gives 2 and -2.9 gives -2.
    EXPECT_EQ(Of(2.9).LongValue(), 2);
    EXPECT_EQ(Of(-2.9).LongValue(), -2);
    EXPECT_EQ(Of(1e300).LongValue(), kMax);
    EXPECT_EQ(Of(-1e300).LongValue(), kMin);
    EXPECT_EQ(Of(9223372036854775807.0).LongValue(), kMax);  // 2^63 as a double: just out of range.
    EXPECT_EQ(Of(std::numeric_limits<double>::infinity()).LongValue(), std::nullopt);
    EXPECT_EQ(Of(std::nan("")).LongValue(), std::nullopt);
    EXPECT_EQ(Of(std::string(" 17 ")).LongValue(), 17);
    // Numeric text follows the same rule as a real: 1e30 lies above the 64-bit maximum of about
    // 9.22e18 and is held there.
    EXPECT_EQ(Of(std::string("1e30")).LongValue(), kMax);
    EXPECT_EQ(Of(std::string("inf")).LongValue(), std::nullopt);
    EXPECT_EQ(Of(std::string("seven")).LongValue(), std::nullopt);
    // A boolean is not read as 1 or 0.
    EXPECT_EQ(Of(true).LongValue(), std::nullopt);
    EXPECT_EQ(Value{}.LongValue(), std::nullopt);
}

TEST(C_RemoteConfigService, DoubleBoolAndTextReadings) {
    EXPECT_EQ(Of(std::int64_t{3}).DoubleValue(), 3.0);
    EXPECT_EQ(Of(std::string("0.25")).DoubleValue(), 0.25);
    EXPECT_EQ(Of(std::string("nan")).DoubleValue(), std::nullopt);
    EXPECT_EQ(Of(std::numeric_limits<double>::infinity()).DoubleValue(), std::nullopt);
    // Words are matched whatever their case.
    EXPECT_EQ(Of(std::string("Yes")).BooleanValue(), true);
    EXPECT_EQ(Of(std::string("off")).BooleanValue(), false);
    EXPECT_EQ(Of(std::string("maybe")).BooleanValue(), std::nullopt);
    // An integer other than 0 and 1 has no boolean reading; it is not taken as true.
    EXPECT_EQ(Of(std::int64_t{2}).BooleanValue(), std::nullopt);
    EXPECT_EQ(Of(0.1).StringValue(), "0.1");
    EXPECT_EQ(Of(false).StringValue(), "false");
    EXPECT_EQ(Value{}.StringValue(), std::nullopt);
}
