// The art catalogue: reads the manifest and registers its sprites.
#include "engine/render/ArtCatalog.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/Resources.h"
#include "engine/ui/Sprite.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace engine {
namespace {
// Reads a text manifest line by line, splits each line into blank-separated fields and registers
// one sprite for each well-formed line. The folder given to Load is kept in a function-local
// static, from which PictureFile later builds picture paths, so Load has to run first for those
// paths to point into it. The field readers consume the line from the front, which makes the order
// of the calls the order of the columns.
std::filesystem::path& LoadedFolder() {
    static std::filesystem::path folder;
    return folder;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The next blank-separated field of a line; empty at its end.
std::string_view NextField(std::string_view& line) {
    std::size_t at = 0;
    while (at < line.size() && IsBlank(line[at]))
        ++at;
    std::size_t end = at;
    while (end < line.size() && !IsBlank(line[end]))
        ++end;
    std::string_view field = line.substr(at, end - at);
    // The blank after the field stays in the line; the next call skips it. The returned view
    // points into the caller's text, so it must not outlive that.
    line.remove_prefix(end);
    return field;
}

// A whole field as a number (a leading '+' allowed, as a stream reads it); none when it is not one.
// from_chars, not a string stream per line: the manifest has hundreds of lines and every start reads it.
std::optional<float> NumberField(std::string_view& line) {
    std::string_view field = NextField(line);
    // from_chars itself rejects a leading plus.
    if (!field.empty() && field.front() == '+')
        field.remove_prefix(1);
    float value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The end check refuses partial numbers: "12px" parses as 12 but stops before the p, so it
    // gives none.
    if (field.empty() || error != std::errc() || end != field.data() + field.size())
        return std::nullopt;
    return value;
}
}  // namespace

std::size_t ArtCatalog::Load(const std::filesystem::path& folder) {
    // Set before the read, so Folder and PictureFile follow the new folder even when the manifest
    // is missing.
    LoadedFolder() = folder;
    const std::optional<std::string> text = platform::Files::ReadAll(folder / "sprites.txt");
    if (!text) {
        platform::Log::Write(platform::LogLevel::Warning, "Art: no sprite manifest in '" + folder.string() +
                                                              "'; pictures show as placeholders");
        return 0;
    }
    std::size_t count = 0;
    int number = 0;
    std::string_view rest(*text);
    while (!rest.empty()) {
        const std::size_t newline = rest.find('\n');
        const std::string_view whole = rest.substr(0, newline);
        // A last line without a newline gives npos; taking the whole remainder then ends the loop.
        rest.remove_prefix(newline == std::string_view::npos ? rest.size() : newline + 1);
        // Counted before comments and empty lines are skipped, so the logged number matches the
        // one in an editor.
        ++number;
        if (whole.empty() || whole[0] == '#')
            continue;
        std::string_view line = whole;
        const std::string path(NextField(line));
        // The declarators are evaluated left to right, so they must stay in column order.
        const std::optional<float> w = NumberField(line), h = NumberField(line), left = NumberField(line),
                                   bottom = NumberField(line), right = NumberField(line),
                                   top = NumberField(line);
        // Only the width and height must be positive; a border may be 0, and fields after the
        // sixth number are ignored.
        if (path.empty() || !w || !h || !left || !bottom || !right || !top || *w <= 0 || *h <= 0) {
            platform::Log::Write(
                platform::LogLevel::Error,
                "Art: sprites.txt line " + std::to_string(number) + " is malformed: " + std::string(whole));
            continue;
        }
        SpriteBorder border;
        border.left = *left;
        border.bottom = *bottom;
        border.right = *right;
        border.top = *top;
        Resources::RegisterSprite(path, Sprite::Create(path, *w, *h, border));
        ++count;
    }
    return count;
}

const std::filesystem::path& ArtCatalog::Folder() {
    return LoadedFolder();
}

std::filesystem::path ArtCatalog::PictureFile(std::string_view spritePath) {
    return LoadedFolder() / (std::string(spritePath) + ".png");
}

}  // namespace engine
