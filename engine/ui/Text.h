// A text on a user-interface object: the string, its colour, font size, alignment and whether rich-text
// tags (<b>, <color=...>) are interpreted. Nothing is laid out in glyphs; the string is kept as set.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Text : public Graphic {
  public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    int FontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
    bool SupportRichText() const { return supportRichText_; }
    void SetSupportRichText(bool on) { supportRichText_ = on; }

    // The string without its rich-text tags when they are interpreted (what a reader would see).
    std::string VisibleText() const;

  private:
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool supportRichText_ = true;
};

}  // namespace engine
