// Boards read one a line, as the solve command takes them: each line's board with its line number, and the
// answers (solutions or solution counts) written one a line in the same order.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/Grid.h"

namespace storegen {

class BoardFile {
  public:
    struct Line {
        std::optional<Grid> board;  // nullopt for a malformed line.
        long long number = 0;       // From 1.
    };

    struct Summary {
        std::size_t boards = 0;     // Well-formed board lines.
        std::size_t unsolved = 0;   // Boards without a solution (when solving).
        std::size_t malformed = 0;  // Lines that hold no board.
    };

    // The board of a line: its first field of 81 characters, "1"-"9" for digits and "." or "0" for empty
    // cells (lines of the boards command carry the list name first); fields are split on spaces and tabs,
    // and a trailing carriage return is ignored. nullopt when there is no such field or it holds anything
    // else.
    static std::optional<Grid> ParseLine(std::string_view line);

    // Every non-blank line of in; each malformed one is reported to log with its line number.
    static std::vector<Line> Read(std::istream& in, std::ostream& log);

    // One answer a line to *out: with limit 0 the solution ("no solution" when there is none), otherwise
    // the number of solutions counted up to limit; "malformed" for a malformed line.
    static Summary Answer(const std::vector<Line>& lines, int limit, std::string* out);
};

}  // namespace storegen
