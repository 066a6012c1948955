// Positional formatting of run-time patterns, as localised texts use it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Format.h"
#include "platform/Log.h"

namespace {

TEST(A_Format, PositionalPatternsAndFaultyOnes) {
    EXPECT_EQ(platform::Format("board_complete mode:{0} level:{2} difficulty:{1}", 1, 2, 37),
              "board_complete mode:1 level:37 difficulty:2");
    EXPECT_EQ(platform::Format(std::string("Please wait {0} more minute{1}"), 3, "s"),
              "Please wait 3 more minutes");
    EXPECT_THROW(platform::Format("{1}", 1), fmt::format_error);
    EXPECT_FALSE(platform::TryFormat("{0} {1}", 1).has_value());
    EXPECT_FALSE(platform::TryFormat("{0", 1).has_value());
    EXPECT_EQ(platform::TryFormat("{{{0}}}", 5), "{5}");
}

TEST(A_Format, AHugeFieldSizeIsRefusedAndLoggedInsteadOfAllocated) {
    std::vector<std::string> errors;
    platform::Log::SetSinkForTest([&](platform::LogLevel level, std::string_view text) {
        if (level == platform::LogLevel::Error)
            errors.emplace_back(text);
    });
    // A width of two billion would take two gigabytes for one line.
    EXPECT_FALSE(platform::TryFormat("Day {0:2000000000}", 7).has_value());
    EXPECT_FALSE(platform::TryFormat("{0:.99999999999999999999}", 1.5).has_value());
    EXPECT_THROW(platform::Format("{0:2000000000}", 7), fmt::format_error);
    platform::Log::SetSinkForTest({});
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Day {0:2000000000}"), std::string::npos) << errors[0];
    // Sensible widths, fills that are digits and escaped braces still format.
    EXPECT_EQ(platform::TryFormat("{0:>5}|{0:0>3}|{0:.2f}", 7.0), "    7|007|7.00");
    EXPECT_EQ(platform::TryFormat("{{0:2000000000}} {0}", 1), "{0:2000000000} 1");
    EXPECT_EQ(platform::TryFormat("{0:1024}", 1)->size(), 1024u);
}

}  // namespace
