// The one UTF-8 decoder: well-formed sequences, and U+FFFD over each maximal ill-formed prefix.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Utf8.h"

namespace {

using platform::Utf8;

TEST(A_Utf8, DecodesWellFormedTextAndReplacesEachMaximalIllFormedPrefix) {
    struct Case {
        std::string text;
        std::vector<char32_t> points;
    };
    const Case cases[] = {
        {"a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", {U'a', 0xE9, 0x20AC, 0x1F600}},
        {"\xe2\x82", {0xFFFD}},                      // Cut short: one replacement for the prefix.
        {"\xe2\x82x", {0xFFFD, U'x'}},               // The byte that breaks the sequence starts anew.
        {"\xc0\xaf", {0xFFFD, 0xFFFD}},              // Overlong lead bytes are never valid.
        {"\xed\xa0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // A surrogate.
        {"\xf4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // Above U+10FFFF.
        {"\xff", {0xFFFD}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8::Decode(c.text), c.points) << c.text;
        const bool valid = c.points.size() == 4 && c.points[0] == U'a';
        EXPECT_EQ(Utf8::IsValid(c.text), valid) << c.text;
        std::string encoded;
        for (char32_t cp : c.points)
            Utf8::Append(encoded, cp);
        EXPECT_EQ(Utf8::Sanitize(c.text), encoded) << c.text;
    }
}

}  // namespace
