// Board lines for the solve command: parsing that reports and skips bad lines, and the answers.
#include "tools/BoardFile.h"

#include "tools/Solver.h"

namespace storegen {

namespace {

// Turns lines of text into boards and boards into lines of answers. Read calls ParseLine on each
// non-blank line and keeps the failures as entries without a board, so Answer can write one output
// line per entry in input order. Answer asks the Solver for a solution or a count and tallies the
// outcome in a Summary.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

}  // namespace

std::optional<Grid> BoardFile::ParseLine(std::string_view line) {
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && IsSpace(line[at]))
            ++at;
        std::size_t end = at;
        while (end < line.size() && !IsSpace(line[end]))
            ++end;
        // The first field of this length decides the line: if ParseGrid rejects it, later fields
        // are not tried.
        if (end - at == 81)
            return ParseGrid(line.substr(at, 81));
        at = end;
    }
    return std::nullopt;
}

std::vector<BoardFile::Line> BoardFile::Read(std::istream& in, std::ostream& log) {
    std::vector<Line> lines;
    long long number = 0;
    for (std::string text; std::getline(in, text);) {
        // Counted before blank lines are dropped, so the numbers match the input.
        ++number;
        if (text.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        lines.push_back({ParseLine(text), number});
        if (!lines.back().board)
            log << "storegen: line " << number
                << ": not a board (81 cells of \"1\"-\"9\", \".\" or \"0\"), skipped\n";
    }
    return lines;
}

BoardFile::Summary BoardFile::Answer(const std::vector<Line>& lines, int limit, std::string* out) {
    Summary summary;
    // Room for 81 cells and a newline per line.
    out->reserve(out->size() + lines.size() * 82);
    for (const Line& line : lines) {
        if (!line.board) {
            ++summary.malformed;
            *out += "malformed\n";
            continue;
        }
        ++summary.boards;
        if (limit > 0) {
            *out += std::to_string(Solver::CountSolutions(*line.board, limit));
            *out += '\n';
            continue;
        }
        Grid solution{};
        // A limit of 1 stops at the first solution, so a board with several still gets one answer.
        if (Solver::CountSolutions(*line.board, 1, &solution) == 1) {
            *out += FormatGrid(solution);
            *out += '\n';
        } else {
            ++summary.unsolved;
            *out += "no solution\n";
        }
    }
    return summary;
}

}  // namespace storegen
