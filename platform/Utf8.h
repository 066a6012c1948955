// The one UTF-8 encoder and decoder: code points to bytes and back, validity, and the forgiving reading.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Utf8 {
  public:
    Utf8() = delete;

    static constexpr char32_t kReplacement = 0xFFFD;

    // Appends the code point's one to four bytes; the caller passes a code point below 0x110000.
    static void Append(std::string& out, char32_t cp);

    // Decodes the code point at text[i] and sets length to the bytes it took. An ill-formed sequence reads
    // as U+FFFD over its maximal ill-formed prefix (at least one byte), as Unicode recommends. i < size.
    static char32_t DecodeAt(std::string_view text, std::size_t i, std::size_t& length);
    // True when the sequence at text[i] is well formed (DecodeAt did not replace it).
    static bool IsWellFormedAt(std::string_view text, std::size_t i, std::size_t& length);

    static bool IsValid(std::string_view text);
    static std::vector<char32_t> Decode(std::string_view text);  // Ill-formed parts read as U+FFFD.
    static std::string Sanitize(std::string_view text);          // The same, written back as UTF-8.
};

}  // namespace platform
