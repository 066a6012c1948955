// JSON values written straight into a line, byte for byte as the JSON library writes them (compact, UTF-8
// kept, ill-formed UTF-8 replaced): the services append a line per event, and building a JSON tree for each
// cost more than the rest of their work. Texts of plain ASCII, nearly all of them, are escaped here; the
// others go through the library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class JsonText {
  public:
    JsonText() = delete;

    // True when every byte is printable ASCII or DEL (0x20 to 0x7F): such a text needs neither decoding
    // nor a control escape.
    static bool IsPlainAscii(std::string_view text);

    // The text as a quoted JSON string.
    static void AppendString(std::string& out, std::string_view text);
    static void AppendInteger(std::string& out, std::int64_t value);
    static void AppendNumber(std::string& out, double value);
    static void AppendBool(std::string& out, bool value) { out += value ? "true" : "false"; }
};

}  // namespace platform
