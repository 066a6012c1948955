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

// Checking and cleaning skip ASCII runs a word at a time: a sequence at any offset, after and before runs
// of any length, must be read as the byte-by-byte reading reads it.
TEST(A_Utf8, ValidityAndCleaningAgreeWithTheByteByByteReadingAtEveryOffset) {
    using platform::Utf8;
    const std::string sequences[] = {"\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xff",    "\xc3",
                                     "\xe2\x82", "\xed\xa0\x80", "\xef\xbf\xbd",     "\x80\x80"};
    for (const std::string& sequence : sequences) {
        for (std::size_t before = 0; before < 18; ++before) {
            for (const std::size_t after : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{9}}) {
                const std::string text = std::string(before, 'a') + sequence + std::string(after, 'z');
                std::string cleaned;
                bool valid = true;
                for (std::size_t i = 0; i < text.size();) {
                    std::size_t length = 1;
                    valid = Utf8::IsWellFormedAt(text, i, length) && valid;
                    Utf8::Append(cleaned, Utf8::DecodeAt(text, i, length));
                    i += length;
                }
                EXPECT_EQ(Utf8::IsValid(text), valid) << before << " " << after;
                EXPECT_EQ(Utf8::Sanitize(text), cleaned) << before << " " << after;
            }
        }
    }
}
