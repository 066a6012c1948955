// Texts: the visible string of a rich text.
#include "engine/ui/Text.h"

namespace engine {

// Copies the string but skips from a '<' to the next '>', whatever lies between: "a<b>c" gives
// "ac", while a '<' with no '>' after it stays as text.
std::string Text::VisibleText() const {
    if (!supportRichText_)
        return text_;
    std::string out;
    out.reserve(text_.size());
    for (std::size_t i = 0; i < text_.size(); ++i) {
        if (text_[i] == '<') {
            const std::size_t close = text_.find('>', i);
            if (close != std::string::npos) {
                i = close;
                continue;
            }
        }
        out += text_[i];
    }
    return out;
}

}  // namespace engine
