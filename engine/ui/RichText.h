// A text's string cut into runs of one style: what the renderer lays out. Tags <b>, <i>, <color=#RRGGBB>
// (also #RRGGBBAA, #RGB and the common colour names) and <size=N> nest and close with </b>, </i>,
// </color>, </size>; <noparse>...</noparse> is shown literally; a tag that is none of these, or does not
// close what is open, stays as text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Color.h"

namespace engine {

struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;  // Null: the text's own colour.
    std::optional<float> size;   // Null: the text's own font size.
};

class RichText {
  public:
    // Runs of the string; with rich text off (or no tags) one run holding all of it.
    static std::vector<TextRun> Parse(std::string_view text, bool richText, bool bold, bool italic);
    static std::optional<Color> ParseColor(std::string_view value);
    // The text shown as it stands inside rich text (each "<" made literal), for texts from outside.
    static std::string Escape(std::string_view text);
};

}  // namespace engine
