// The address check of the account scene's address field: the trimmed text must be exactly one RFC 5322
// addr-spec (local part, "@", domain), with nothing around it, so display names, angle brackets and
// comments are refused; a text ending in "." is refused as well. Stateless.
#pragma once

#include <string_view>

class MailAddressCheck {
  public:
    MailAddressCheck() = delete;

    // False for an empty text; otherwise the trimmed text is checked.
    static bool IsValid(std::string_view text);
    // The strict grammar only: dot-atom or quoted-string "@" dot-atom or domain-literal.
    static bool IsAddrSpec(std::string_view text);
};
