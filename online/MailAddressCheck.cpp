// An addr-spec parser of our own: no folding white space or comments are accepted, as the bare address
// must equal the text typed.
#include "online/MailAddressCheck.h"

#include <cstring>

#include "platform/AsciiText.h"

namespace {

bool IsAtext(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return c != '\0' && std::strchr("!#$%&'*+-/=?^_`{|}~", c) != nullptr;
}

// 1*atext *("." 1*atext)
bool IsDotAtom(std::string_view text) {
    if (text.empty() || text.front() == '.' || text.back() == '.')
        return false;
    char previous = '\0';
    for (char c : text) {
        if (c == '.') {
            if (previous == '.')
                return false;
        } else if (!IsAtext(c)) {
            return false;
        }
        previous = c;
    }
    return true;
}

// DQUOTE *([WSP] (qtext / quoted-pair)) [WSP] DQUOTE
bool IsQuotedString(std::string_view text) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        return false;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            if (i + 2 >= text.size())
                return false;  // The escape would swallow the closing quote.
            const unsigned char next = static_cast<unsigned char>(text[++i]);
            if (!((next >= 33 && next <= 126) || next == ' ' || next == '\t'))
                return false;
        } else if (c == '"') {
            return false;
        } else if (!((c >= 33 && c <= 126) || c == ' ' || c == '\t')) {
            return false;
        }
    }
    return true;
}

// "[" *dtext "]" with dtext = %d33-90 / %d94-126
bool IsDomainLiteral(std::string_view text) {
    if (text.size() < 2 || text.front() != '[' || text.back() != ']')
        return false;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!((c >= 33 && c <= 90) || (c >= 94 && c <= 126)))
            return false;
    }
    return true;
}

}  // namespace

bool MailAddressCheck::IsAddrSpec(std::string_view text) {
    // The local part may be quoted and then hold "@"; the domain never does, so split at the last one.
    const std::size_t at = text.rfind('@');
    if (at == std::string_view::npos)
        return false;
    const std::string_view local = text.substr(0, at);
    const std::string_view domain = text.substr(at + 1);
    const bool localOk = IsDotAtom(local) || IsQuotedString(local);
    const bool domainOk = IsDotAtom(domain) || IsDomainLiteral(domain);
    return localOk && domainOk;
}

bool MailAddressCheck::IsValid(std::string_view text) {
    if (text.empty())
        return false;
    const std::string_view trimmed = platform::AsciiText::TrimBlanks(text);
    if (trimmed.empty() || trimmed.back() == '.')
        return false;
    return IsAddrSpec(trimmed);
}
