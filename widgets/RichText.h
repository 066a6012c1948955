// Rich-text helpers: outside texts (player names, server values) must never open a tag of their own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class RichText {
  public:
    RichText() = delete;

    // The text with "<" and ">" replaced by their full-width look-alikes, so it shows as typed and
    // cannot start or end a tag.
    static std::string Escape(std::string_view text);

    // The id of the first "<link=...>" tag (quotes around the id removed); none without a link.
    static std::optional<std::string> FirstLinkId(std::string_view richText);
};
