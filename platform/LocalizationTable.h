// Reads a language table, a JSON object of texts, into its flat form: nested objects give "Outer/Inner"
// keys. A member that is neither a text nor an object is skipped (and named, for a warning); a text that
// is not JSON, or whose top is not an object, gives no table. The same JSON a general parser accepts
// (strict: no comments, no trailing text, UTF-8 checked), read straight into the map: a table is read at
// every start, and a general parser's lexer cost several times this.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class LocalizationTable {
  public:
    using Table = std::map<std::string, std::string, std::less<>>;
    // False (and the table is left empty) when the text is not a JSON object.
    static bool Read(std::string_view text, Table& table, std::vector<std::string>& skipped);
};

}  // namespace platform
