// A board theme: the colours and pictures the board screen is drawn with. A data asset, set up outside the
// code; a colour whose alpha is 0 counts as not set where a fallback exists.
#pragma once

#include "engine/ui/Color.h"
#include "engine/ui/Sprite.h"

class Theme {
  public:
    engine::Sprite backgroundImage;
    engine::Color backgroundColor = engine::Color::White();

    engine::Color gridCellLineColor = engine::Color::Clear();
    engine::Color gridSectorLineColor = engine::Color::Clear();
    engine::Color gridTextColor = engine::Color::Clear();
    engine::Color gridTextColorReadOnly = engine::Color::Clear();
    engine::Color gridTextColorSelected = engine::Color::Clear();
    engine::Color gridTextColorHighlighted = engine::Color::Clear();
    engine::Color gridTextColorHighlightedReadOnly = engine::Color::Clear();
    engine::Color gridTextColorHighlightedUser = engine::Color::Clear();
    engine::Color gridTextColorNote = engine::Color::Clear();
    engine::Color gridBackgroundColor = engine::Color::Clear();
    engine::Color gridBackgroundColorSecondary = engine::Color::Clear();
    engine::Color gridBackgroundColorReadOnly = engine::Color::Clear();
    engine::Color gridBackgroundColorSelected = engine::Color::Clear();
    engine::Color gridBackgroundColorHighlighted = engine::Color::Clear();
    // A wrong digit: red on its cell, and light on a red cell while selected or highlighted. Unset, pure red
    // on white and white on pure red.
    engine::Color gridTextColorWrong = engine::Color::Clear();
    engine::Color gridBackgroundColorWrong = engine::Color::Clear();
    engine::Color gridTextColorWrongSelected = engine::Color::Clear();
    engine::Color gridBackgroundColorWrongSelected = engine::Color::Clear();

    engine::Color statusbarTextColor = engine::Color::White();
    engine::Color statusbarIconColor = engine::Color::White();
    engine::Sprite statusbarBackgroundStart;
    engine::Sprite statusbarBackgroundCenter;
    engine::Sprite statusbarBackgroundEnd;

    engine::Color keypadBackgroundColor = engine::Color::White();
    engine::Color keypadTextColor = engine::Color::White();
    engine::Color keypadBackgroundColorSelected = engine::Color::White();
    engine::Color keypadTextColorSelected = engine::Color::White();
    engine::Color keypadBackgroundColorNotes = engine::Color::White();
    engine::Color keypadTextColorNotes = engine::Color::White();
    engine::Color keypadIconColor = engine::Color::White();
    engine::Color keypadFreeAccentColor{0.2f, 0.85f, 0.75f, 1.0f};

    friend bool operator==(const Theme& a, const Theme& b) {
        return a.backgroundColor == b.backgroundColor && a.keypadBackgroundColor == b.keypadBackgroundColor &&
               a.keypadTextColor == b.keypadTextColor &&
               a.keypadBackgroundColorSelected == b.keypadBackgroundColorSelected &&
               a.keypadTextColorSelected == b.keypadTextColorSelected &&
               a.keypadBackgroundColorNotes == b.keypadBackgroundColorNotes &&
               a.keypadTextColorNotes == b.keypadTextColorNotes && a.keypadIconColor == b.keypadIconColor &&
               a.keypadFreeAccentColor == b.keypadFreeAccentColor && a.gridTextColor == b.gridTextColor &&
               a.gridBackgroundColor == b.gridBackgroundColor &&
               a.gridSectorLineColor == b.gridSectorLineColor && a.statusbarTextColor == b.statusbarTextColor;
    }
};
