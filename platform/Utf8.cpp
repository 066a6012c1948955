// The UTF-8 encoder and decoder.
#include "platform/Utf8.h"

#include <cstdint>
#include <cstring>

namespace platform {
namespace {

// The end of the run of ASCII bytes from i, eight bytes at a time: nearly every text checked or cleaned
// is ASCII all through, and a call per byte cost more than the rest of the check.
std::size_t AsciiRunEnd(std::string_view text, std::size_t i) {
    // One mask tests eight bytes at once: a byte of 0x80 or more has its top bit set, whatever the
    // machine's byte order.
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        // Copied rather than read through a cast pointer, as text.data() + i need not be aligned
        // for a 64-bit load.
        std::memcpy(&word, text.data() + i, sizeof word);
        if ((word & kHighBits) != 0)
            break;
    }
    // Finishes byte by byte: the short tail, or the word that held a non-ASCII byte.
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80)
        ++i;
    return i;
}

}  // namespace

// The size of cp picks the length; the lead byte takes the top bits, the rest six bits each.
// U+20AC goes out as E2 82 AC: 0x20AC >> 12 is 2, the middle six bits are 0x02, the low six 0x2C.
void Utf8::Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool Utf8::IsWellFormedAt(std::string_view text, std::size_t i, std::size_t& length) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    length = 1;
    if (lead < 0x80)
        return true;
    std::size_t needed = 0;
    unsigned char low = 0x80, high = 0xBF;  // Allowed range of the second byte.
    // Other leads from 0x80 up are refused: continuation bytes, leads of overlong two-byte forms
    // (C0, C1) and leads past U+10FFFF (F5 up).
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 3;
        if (lead == 0xE0)
            low = 0xA0;  // No overlong forms.
        if (lead == 0xED)
            high = 0x9F;  // No surrogates.
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;  // Nothing above U+10FFFF.
    } else {
        return false;
    }
    std::size_t taken = 1;
    // Stops at the first byte that does not fit, so that byte is read afresh by the caller: E2 82
    // 41 fails with length 2, and 41 then reads as "A".
    while (taken < needed && i + taken < text.size()) {
        const unsigned char b = byte(i + taken);
        const bool ok = taken == 1 ? (b >= low && b <= high) : (b >= 0x80 && b <= 0xBF);
        if (!ok)
            break;
        ++taken;
    }
    length = taken;
    return taken == needed;
}

char32_t Utf8::DecodeAt(std::string_view text, std::size_t i, std::size_t& length) {
    if (!IsWellFormedAt(text, i, length))
        return kReplacement;
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (length == 1)
        return lead;
    // The mask strips the length marker from the lead byte. F0 9F 98 80 goes 0, 0x1F, 0x7D8,
    // 0x1F600.
    char32_t cp = length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    for (std::size_t k = 1; k < length; ++k)
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    return cp;
}

bool Utf8::IsValid(std::string_view text) {
    // ASCII runs are jumped over, so the body sees only sequences that start with a byte of 0x80
    // or more.
    for (std::size_t i = AsciiRunEnd(text, 0); i < text.size(); i = AsciiRunEnd(text, i)) {
        std::size_t length = 1;
        if (!IsWellFormedAt(text, i, length))
            return false;
        i += length;
    }
    return true;
}

std::vector<char32_t> Utf8::Decode(std::string_view text) {
    std::vector<char32_t> points;
    // A code point takes at least one byte, so the byte count is enough room.
    points.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        points.push_back(DecodeAt(text, i, length));
        i += length;
    }
    return points;
}

std::string Utf8::Sanitize(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t run = AsciiRunEnd(text, i);
        out.append(text.substr(i, run - i));
        i = run;
        // The run may have reached the end, and IsWellFormedAt reads text[i] without a range
        // check.
        if (i == text.size())
            break;
        std::size_t length = 1;
        if (IsWellFormedAt(text, i, length))
            out.append(text.substr(i, length));
        else
            Append(out, kReplacement);
        i += length;
    }
    return out;
}

}  // namespace platform
