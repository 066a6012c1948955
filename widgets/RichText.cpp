// Rich-text escaping and link ids.
#include "widgets/RichText.h"

// Handles untrusted and marked-up text with two independent helpers that keep no state. Escape
// copies byte by byte, which leaves multi-byte UTF-8 characters whole because their bytes never
// equal an ASCII bracket.
std::string RichText::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '<')
            out += "\xEF\xBC\x9C";  // U+FF1C.
        else if (c == '>')
            out += "\xEF\xBC\x9E";  // U+FF1E.
        else
            out += c;
    }
    return out;
}

// An opening without a later ">" counts as no link, while "<link=>" gives an empty id rather than
// none.
std::optional<std::string> RichText::FirstLinkId(std::string_view richText) {
    constexpr std::string_view kOpen = "<link=";
    const std::size_t start = richText.find(kOpen);
    if (start == std::string_view::npos)
        return std::nullopt;
    const std::size_t close = richText.find('>', start);
    if (close == std::string_view::npos)
        return std::nullopt;
    std::string_view id = richText.substr(start + kOpen.size(), close - start - kOpen.size());
    // Only a matching pair is stripped; the size check keeps a lone quote from counting as both
    // ends.
    if (id.size() >= 2 && (id.front() == '"' || id.front() == '\'') && id.back() == id.front())
        id = id.substr(1, id.size() - 2);
    return std::string(id);
}
