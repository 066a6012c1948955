// A text on a user-interface object: the string, its colour, font size and style, alignment, whether
// rich-text tags (<b>, <i>, <color=...>, <size=...>) are interpreted, how lines wrap and overflow, and best
// fit (the largest size between a minimum and a maximum that fits the rectangle). The renderer lays it out.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Text : public Graphic {
  public:
    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
    enum class HorizontalOverflow { Wrap, Overflow };
    enum class VerticalOverflow { Truncate, Overflow };

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    int FontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
    bool SupportRichText() const { return supportRichText_; }
    void SetSupportRichText(bool on) { supportRichText_ = on; }

    FontStyle GetFontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle style) { fontStyle_ = style; }
    HorizontalOverflow GetHorizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalOverflow overflow) { horizontalOverflow_ = overflow; }
    VerticalOverflow GetVerticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalOverflow overflow) { verticalOverflow_ = overflow; }
    float LineSpacing() const { return lineSpacing_; }  // A multiple of the font's line height.
    void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }
    bool ResizeTextForBestFit() const { return bestFit_; }
    void SetResizeTextForBestFit(bool on) { bestFit_ = on; }
    int ResizeTextMinSize() const { return bestFitMin_; }
    int ResizeTextMaxSize() const { return bestFitMax_; }
    void SetBestFitRange(int minSize, int maxSize) {
        bestFitMin_ = minSize;
        bestFitMax_ = maxSize;
    }

    // A text field's caret: a bar after the last character in the text's colour, drawn while shown.
    bool CaretShown() const { return caretShown_; }
    void SetCaretShown(bool on) { caretShown_ = on; }

    // The string without its rich-text tags when they are interpreted (what a reader would see).
    std::string VisibleText() const;

  private:
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool supportRichText_ = true;
    FontStyle fontStyle_ = FontStyle::Normal;
    HorizontalOverflow horizontalOverflow_ = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow_ = VerticalOverflow::Truncate;
    float lineSpacing_ = 1.0f;
    bool bestFit_ = false;
    int bestFitMin_ = 10;
    int bestFitMax_ = 40;
    bool caretShown_ = false;
};

}  // namespace engine
