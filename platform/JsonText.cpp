// JSON strings and numbers written as the JSON library writes them.
#include "platform/JsonText.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstring>

namespace platform {
namespace {

constexpr std::uint64_t kEachByte(std::uint8_t b) {
    return 0x0101010101010101ULL * b;
}

// Eight bytes at a time: a byte of 0x80 or more, or one below 0x20, sets its top bit in the answer.
bool WordIsPlain(std::uint64_t word) {
    return ((word | ((word - kEachByte(0x20)) & ~word)) & kEachByte(0x80)) == 0;
}

// A byte equal to zero sets its top bit in the answer (and only then, as far as whether any does goes).
std::uint64_t ZeroBytes(std::uint64_t word) {
    return (word - kEachByte(0x01)) & ~word & kEachByte(0x80);
}

// Bytes a JSON string writes as they are: printable ASCII (and DEL) but the quote and the backslash.
bool WordNeedsNoEscape(std::uint64_t word) {
    return WordIsPlain(word) && ZeroBytes(word ^ kEachByte('"')) == 0 &&
           ZeroBytes(word ^ kEachByte('\\')) == 0;
}

bool ByteNeedsNoEscape(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x20 && b < 0x80 && c != '"' && c != '\\';
}

// How many bytes from the start need neither an escape nor decoding.
std::size_t UnescapedPrefix(std::string_view text) {
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        if (!WordNeedsNoEscape(word))
            break;
    }
    while (i < text.size() && ByteNeedsNoEscape(text[i]))
        ++i;
    return i;
}

bool ByteIsPlain(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x20 && b < 0x80;
}

}  // namespace

bool JsonText::IsPlainAscii(std::string_view text) {
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        if (!WordIsPlain(word))
            return false;
    }
    for (; i < text.size(); ++i) {
        if (!ByteIsPlain(text[i]))
            return false;
    }
    return true;
}

void JsonText::AppendString(std::string& out, std::string_view text) {
    const std::size_t clean = UnescapedPrefix(text);
    if (clean == text.size()) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    bool ascii = true;
    for (const char c : text.substr(clean)) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (!ascii) {
        out +=
            nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t run = 0;  // Start of the bytes not written yet, which need no escape.
    for (std::size_t i = clean; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20)
            continue;
        out.append(text.data() + run, i - run);
        run = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\u00";
                out += kHex[(c >> 4) & 0xF];
                out += kHex[c & 0xF];
        }
    }
    out.append(text.data() + run, text.size() - run);
    out += '"';
}

void JsonText::AppendInteger(std::string& out, std::int64_t value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

void JsonText::AppendNumber(std::string& out, double value) {
    out += nlohmann::json(value).dump();
}

}  // namespace platform
