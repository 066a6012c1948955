// The address field's check: one bare addr-spec, trimmed, not ending in ".".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/MailAddressCheck.h"

namespace {

// The accepted rows show that outer spaces are trimmed, that a quoted local part may hold a space
// or "@", and that a domain may be a single label or a bracketed address. The rejected rows cover
// misplaced dots, missing parts, display names, comments, non-ASCII bytes and line breaks. In the
// row with the escaped quote, the backslash makes the second quote part of the text, so the quoted
// string never closes.
TEST(MailAddressCheck, TableOfAddresses) {
    const std::vector<std::pair<std::string, bool>> table = {
        {"player@example.com", true},
        {"  player@example.com  ", true},
        {"first.last+tag@mail.example.org", true},
        {"o'brien@example.ie", true},
        {"a@b", true},
        {"\"john doe\"@example.com", true},
        {"\"a@b\"@example.com", true},
        {"user@[192.168.0.1]", true},
        {"", false},
        {"   ", false},
        {"player@example.com.", false},
        {"player.@example.com", false},
        {".player@example.com", false},
        {"pl..ayer@example.com", false},
        {"player@", false},
        {"@example.com", false},
        {"player", false},
        {"player@@example.com", false},
        {"pla yer@example.com", false},
        {"Player <player@example.com>", false},
        {"<player@example.com>", false},
        {"player@example.com (home)", false},
        {"player@exa mple.com", false},
        {"player@example..com", false},
        {"\"unclosed@example.com", false},
        {"\"a\\\"@example.com", false},
        {"jos\xc3\xa9@example.com", false},
        {"player@example.com\r\nBcc: x@y.z", false},
    };
    // The address is added to the failure message because all rows share this one assertion.
    for (const auto& [address, valid] : table)
        EXPECT_EQ(MailAddressCheck::IsValid(address), valid) << address;
}

}  // namespace
