// Line framing of the save files.
#include "core/SaveFileLines.h"

#include <fstream>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "platform/Files.h"

namespace {

// Converts between save files and lists of lines. Read splits the whole text at once while
// ReadLine streams up to one line, yet both check existence first and pass results through
// TrimLine, so an index gives the same text either way. Write is the inverse and goes out in a
// single call.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A carriage return before the line feed is dropped, as is a byte-order mark that another tool put there;
// our own writer adds neither.
void TrimLine(std::string& line, bool first) {
    if (first && line.starts_with(kByteOrderMark))
        line.erase(0, kByteOrderMark.size());
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
}

// The error-code overload answers false on failure too, so without the test on ec an uninspectable
// file would pass for a missing one.
bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    bool exists = std::filesystem::exists(path, ec);
    if (ec)
        throw SaveFileLines::UnreadableFile("Cannot inspect '" + path.string() + "': " + ec.message());
    return exists;
}

}  // namespace

std::optional<std::vector<std::string>> SaveFileLines::Read(const std::filesystem::path& path) {
    if (!Exists(path))
        return std::nullopt;
    std::optional<std::string> text = platform::Files::ReadAll(path);
    if (!text)
        throw SaveFileLines::UnreadableFile("Cannot read '" + path.string() + "'");
    std::vector<std::string> lines;
    std::size_t start = 0;
    // For "a\nb" this yields "a" (start 0, end 1), then "b" (start 2, end 3). A final line feed
    // adds no empty line, and an empty file gives an empty list.
    while (start < text->size()) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos)
            end = text->size();
        lines.emplace_back(text->substr(start, end - start));
        TrimLine(lines.back(), lines.size() == 1);
        start = end + 1;
    }
    return lines;
}

std::optional<std::string> SaveFileLines::ReadLine(const std::filesystem::path& path, std::size_t index) {
    if (!Exists(path))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw SaveFileLines::UnreadableFile("Cannot read '" + path.string() + "'");
    std::string line;
    for (std::size_t i = 0; i <= index; ++i) {
        // A failed read means either an I/O error, which throws, or the end of the file, which
        // means the line does not exist.
        if (!std::getline(in, line)) {
            if (in.bad())
                throw SaveFileLines::UnreadableFile("Cannot read '" + path.string() + "'");
            return std::nullopt;
        }
    }
    TrimLine(line, index == 0);
    return line;
}

// A line must not contain a line feed itself, or it reads back as two; a trailing carriage return
// is lost on reading.
void SaveFileLines::Write(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    std::string error;
    if (!platform::Files::AtomicWrite(path, text, &error)) {
        throw std::runtime_error("Cannot write '" + path.string() + "': " + error);
    }
}
