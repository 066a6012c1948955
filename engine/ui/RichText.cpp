// Rich-text runs: a small tag reader with a stack per tag kind.
#include "engine/ui/RichText.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <utility>

#include "platform/AsciiText.h"

namespace engine {
namespace {

// Cuts tagged text into styled runs in one pass. Parse gathers characters in a pending string and
// keeps a stack of styles whose top is the one in force: an accepted opening tag pushes a changed
// copy, and the matching closing tag pops it. Both flush the pending text first, so it keeps the
// style it was read under. ParseColor reads the value of colour tags, and Escape wraps text so
// that Parse gives it back literally.
struct Style {
    bool bold;
    bool italic;
    std::optional<Color> color;
    std::optional<float> size;
};

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    // The quotes must match, and the length check stops a single quote character from counting as
    // both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value[0] == '#') {
        std::string_view hex = value.substr(1);
        std::array<int, 8> d{};
        for (std::size_t i = 0; i < hex.size(); ++i) {
            // The bound is tested before the digit is stored, so a ninth digit ends the parse
            // instead of writing past the array.
            if (i >= d.size() || (d[i] = platform::AsciiText::HexDigitValue(hex[i])) < 0)
                return std::nullopt;
        }
        auto byte = [&](std::size_t i) { return static_cast<float>(d[i] * 16 + d[i + 1]) / 255.0f; };
        // A single digit stands for itself doubled: 8 becomes 8 * 17 = 136, the same as 88 in the
        // long form, and F becomes 255.
        auto nibble = [&](std::size_t i) { return static_cast<float>(d[i] * 17) / 255.0f; };
        switch (hex.size()) {
            case 3:
                return Color(nibble(0), nibble(1), nibble(2));
            case 4:
                return Color(nibble(0), nibble(1), nibble(2), nibble(3));
            case 6:
                return Color(byte(0), byte(2), byte(4));
            case 8:
                return Color(byte(0), byte(2), byte(4), byte(6));
            default:
                return std::nullopt;
        }
    }
    static const std::array<std::pair<std::string_view, Color>, 12> kNames = {{
        {"white", Color(1, 1, 1)},
        {"black", Color(0, 0, 0)},
        {"red", Color(1, 0, 0)},
        {"green", Color(0, 0.5f, 0)},
        {"lime", Color(0, 1, 0)},
        {"blue", Color(0, 0, 1)},
        {"yellow", Color(1, 0.92f, 0.016f)},
        {"orange", Color(1, 0.65f, 0)},
        {"grey", Color(0.5f, 0.5f, 0.5f)},
        {"gray", Color(0.5f, 0.5f, 0.5f)},
        {"cyan", Color(0, 1, 1)},
        {"magenta", Color(1, 0, 1)},
    }};
    // Names match exactly, so "Red" finds nothing and Parse leaves such a tag in the text.
    for (const auto& [name, color] : kNames) {
        if (value == name)
            return color;
    }
    return std::nullopt;
}

std::vector<TextRun> RichText::Parse(std::string_view text, bool richText, bool bold, bool italic) {
    std::vector<TextRun> runs;
    // The base entry comes from the caller's style and has no entry in openKinds. The stack is
    // therefore one longer than openKinds, and a closing tag can never pop the base.
    std::vector<Style> stack{{bold, italic, std::nullopt, std::nullopt}};
    std::vector<char> openKinds;  // 'b', 'i', 'c', 's': which tag each stack entry above the base opened.
    std::string pending;
    auto flush = [&] {
        // Adjacent tags such as "<b><i>" produce no empty run, and an empty string produces no
        // runs at all.
        if (pending.empty())
            return;
        const Style& s = stack.back();
        runs.push_back({std::move(pending), s.bold, s.italic, s.color, s.size});
        // A moved-from string has unspecified contents, so it is cleared before more text is
        // gathered.
        pending.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (richText && text[i] == '<') {
            const std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                if (tag == "noparse") {
                    // Literal up to the closing tag (or the end): how outside text is shown as typed.
                    constexpr std::string_view kEnd = "</noparse>";
                    const std::size_t end = text.find(kEnd, close + 1);
                    // The style does not change here, so the literal text joins the pending run
                    // without a flush.
                    pending += text.substr(
                        close + 1, end == std::string_view::npos ? std::string_view::npos : end - close - 1);
                    if (end == std::string_view::npos)
                        break;
                    // Stops on the closing tag's last character, because the loop's own increment
                    // steps past it.
                    i = end + kEnd.size() - 1;
                    continue;
                }
                // Stays empty when a colour or size value is not accepted, which sends the tag on
                // as plain text.
                std::optional<Style> opened;
                char kind = 0;
                Style next = stack.back();
                if (tag == "b") {
                    next.bold = true;
                    opened = next;
                    kind = 'b';
                } else if (tag == "i") {
                    next.italic = true;
                    opened = next;
                    kind = 'i';
                } else if (tag.substr(0, 6) == "color=") {
                    if (auto c = ParseColor(tag.substr(6))) {
                        next.color = *c;
                        opened = next;
                        kind = 'c';
                    }
                } else if (tag.substr(0, 5) == "size=") {
                    const std::string_view v = tag.substr(5);
                    float size = 0.0f;
                    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
                    // The number must fill the whole value and be positive, so "12px", "0" and
                    // "-3" are all refused.
                    if (ec == std::errc() && p == v.data() + v.size() && size > 0.0f) {
                        next.size = size;
                        opened = next;
                        kind = 's';
                    }
                }
                const char closing = tag == "/b"       ? 'b'
                                     : tag == "/i"     ? 'i'
                                     : tag == "/color" ? 'c'
                                     : tag == "/size"  ? 's'
                                                       : 0;
                if (opened) {
                    flush();
                    stack.push_back(*opened);
                    openKinds.push_back(kind);
                    i = close;
                    continue;
                }
                // Only the innermost open tag can be closed: in "<b><i>x</b>" the last tag stays
                // as text, because the italic one is still open.
                if (closing != 0 && !openKinds.empty() && openKinds.back() == closing) {
                    flush();
                    stack.pop_back();
                    openKinds.pop_back();
                    i = close;
                    continue;
                }
            }
        }
        // For a refused tag only the "<" is added here and scanning goes on with the next
        // character, so in "<<b>" the second "<" still opens a bold tag.
        pending += text[i];
    }
    flush();
    return runs;
}

std::string RichText::Escape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        // Each "<" gets its own literal stretch, so even a typed "</noparse>" cannot end one
        // early.
        if (c == '<')
            escaped += "<noparse><</noparse>";
        else
            escaped += c;
    }
    return escaped;
}

}  // namespace engine
