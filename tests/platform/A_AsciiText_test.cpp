// Percent escapes of link parts: what is kept, what is escaped, and escapes that cannot be read.
#include <gtest/gtest.h>

#include "platform/AsciiText.h"

namespace {

using platform::AsciiText;

TEST(A_AsciiText, PercentEncodeKeepsOnlyUnreservedBytesAndDecodeReadsItBack) {
    EXPECT_EQ(AsciiText::PercentEncode("Az09-_.~"), "Az09-_.~");
    // A blank becomes %20, never a plus sign, and é is two bytes in UTF-8, so it gives two
    // escapes.
    EXPECT_EQ(AsciiText::PercentEncode("a b+c/d&é"), "a%20b%2Bc%2Fd%26%C3%A9");
    // The second argument names further bytes to leave alone, here the slashes of a path.
    EXPECT_EQ(AsciiText::PercentEncode("/tmp/a b", "/"), "/tmp/a%20b");
    const std::string all = [] {
        std::string bytes;
        for (int c = 0; c < 256; ++c)
            bytes += static_cast<char>(c);
        return bytes;
    }();
    EXPECT_EQ(AsciiText::PercentDecode(AsciiText::PercentEncode(all)), all);
}

TEST(A_AsciiText, PercentDecodeRefusesTruncatedOrNonHexEscapes) {
    // Lower-case hex digits are read too, and a plus sign stays a plus.
    EXPECT_EQ(AsciiText::PercentDecode("a%2fb+c"), "a/b+c");
    for (const char* bad : {"%", "%2", "ab%2", "%G0", "%0x"})
        EXPECT_FALSE(AsciiText::PercentDecode(bad).has_value()) << bad;
}

}  // namespace
