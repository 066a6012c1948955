// Positional formatting of run-time patterns, as localised texts use it.
#include <gtest/gtest.h>

#include "platform/Format.h"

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

}  // namespace
