// The seven board themes: background and status-bar pictures, grid, keypad and status-bar colours. In each,
// given digits are dark (light in DARK) and the player's digits take the theme's accent, so the two read
// apart; notes are a muted middle tone; a wrong digit is red in every theme.
#include "scenes/gameplay/GameplayThemes.h"

#include <cstdint>
#include <string>

#include "engine/ui/Resources.h"
#include "scenes/gameplay/GameplayLayout.h"

namespace gameplay_themes {
namespace {

constexpr engine::Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// What differs between the themes; the rest follows from it.
struct Palette {
    const char* art;  // The folder of the theme's pictures under Sprites/themes.
    std::uint32_t cellLine, sectorLine;
    std::uint32_t given, user, note, selectedText, highlightedGiven, highlightedUser;
    std::uint32_t cell, cellSecondary, cellGiven, cellSelected, cellHighlighted;
    std::uint32_t statusText;
    std::uint32_t key, keyText, keySelected, keySelectedText, keyNotes, keyNotesText, keyIcon, keyFree;
    // A wrong digit on its cell, and a selected wrong digit on its red cell.
    std::uint32_t wrong, wrongCell, wrongSelectedText, wrongSelectedCell;
};

// The light themes' wrong digit: a deep red, readable on a white cell, and white on it when selected.
constexpr std::uint32_t kWrongRed = 0xC92A2A;

constexpr Palette kPalettes[ThemeMgr::kThemeCount - 1] = {
    // VALLEY and the others after DEFAULT: one hue each, cells kept near white for reading; the player's
    // digits in a colour of the theme that is never the wrong digit's red.
    {"valley", 0xB9D8C4, 0x2F6B47, 0x16291E, 0x1F8A4C, 0x6A8A76,  0xFFFFFF, 0x0F3D22, 0x16A35A,
     0xFFFFFF, 0xF6FBF7, 0xEAF5EE, 0x3E9B63, 0xD3EEDD, 0x1F4D33,  0xE2F3E8, 0x215238, 0x3E9B63,
     0xFFFFFF, 0xFBEBC6, 0x7A5212, 0x215238, 0x1E9E8A, kWrongRed, 0xFFFFFF, 0xFFFFFF, kWrongRed},
    // DESERT: sand and dunes; the player's digits an oasis blue.
    {"desert", 0xE6CFA6, 0x8A5A2B, 0x2E1F10, 0x1C6E8C, 0x98805F,  0xFFFFFF, 0x4A2A0C, 0x155A73,
     0xFFFFFF, 0xFFFAF0, 0xFBF0DC, 0xC07A2E, 0xF7E3BD, 0x4A2E12,  0xF6E6C6, 0x5E3A18, 0xC07A2E,
     0xFFFFFF, 0xE3EEF6, 0x2F5577, 0x5E3A18, 0x2A9D8F, kWrongRed, 0xFFFFFF, 0xFFFFFF, kWrongRed},
    // SNOW: ice blues and white.
    {"snow",   0xC8D8EA, 0x3B5877, 0x15212E, 0x2A74B8, 0x6E8398,  0xFFFFFF, 0x0E2A47, 0x1F82D6,
     0xFFFFFF, 0xF7FAFD, 0xEAF1F8, 0x4F8FCC, 0xDAE8F7, 0x1C3350,  0xE4EDF7, 0x24405E, 0x4F8FCC,
     0xFFFFFF, 0xFCEBD2, 0x855512, 0x24405E, 0x2E9E98, kWrongRed, 0xFFFFFF, 0xFFFFFF, kWrongRed},
    // WATER: deep and shallow sea blues.
    {"water",  0xA8D6E4, 0x0E5670, 0x0A2430, 0x0B7FA3, 0x5B8896,  0xFFFFFF, 0x063A4E, 0x0793BD,
     0xFFFFFF, 0xF1FAFC, 0xE1F2F7, 0x178FB5, 0xC9EAF3, 0x0B3550,  0xD6EEF5, 0x0E4F66, 0x178FB5,
     0xFFFFFF, 0xFFE9C7, 0x7A4D0C, 0x0E4F66, 0xD9623F, kWrongRed, 0xFFFFFF, 0xFFFFFF, kWrongRed},
    // VOLCANO: basalt and lava around warm light cells; the player's digits the amber of cooling rock, the
    // red left to wrong digits.
    {"volcano", 0xE3B9AA, 0x5C1F14, 0x2A120D, 0x8A5200, 0x94675A,  0xFFFFFF, 0x5A1509, 0xA86200,
     0xFFFFFF,  0xFFF7F2, 0xF8E6DC, 0x3D2B27, 0xF5D5C8, 0xFBE4DB,  0xFBE4DB, 0x5C1F14, 0xB23A1E,
     0xFFFFFF,  0xFFF0C4, 0x7A5500, 0x5C1F14, 0xE08A1E, kWrongRed, 0xFFFFFF, 0xFFFFFF, kWrongRed},
    // DARK: dark grey cells and keys with light digits, a neutral grey selection; the player's digits a
    // light blue, wrong ones a light red on a dark red-grey cell.
    {"dark",   0x3A3C42, 0x70737B, 0xECECEE, 0x9CC2F5, 0x9EA1A8, 0xFFFFFF, 0xFFFFFF, 0xB9D4F8,
     0x1C1D20, 0x222327, 0x28292E, 0x5A5E66, 0x34363C, 0xE8E8EA, 0x26272B, 0xE8E8EA, 0x5A5E66,
     0xFFFFFF, 0x4A4130, 0xF2D898, 0xC9CBD0, 0x3CCFB4, 0xFF8A80, 0x2E2224, 0xFFFFFF, 0xA3241B},
};

void SetArt(Theme& t, const std::string& folder) {
    const std::string root = "Sprites/themes/" + folder + "/";
    t.backgroundImage = engine::Resources::LoadSprite(root + "background");
    t.backgroundColor = engine::Color::White();  // The picture carries the colour.
    t.statusbarBackgroundStart = engine::Resources::LoadSprite(root + "statusbar_start");
    t.statusbarBackgroundCenter = engine::Resources::LoadSprite(root + "statusbar_center");
    t.statusbarBackgroundEnd = engine::Resources::LoadSprite(root + "statusbar_end");
}

Theme DefaultTheme() {
    namespace layout = gameplay_layout;
    Theme t;
    SetArt(t, "default");
    const layout::GridColours& c = layout::kDefaultGrid;
    t.gridCellLineColor = c.cellLine;
    t.gridSectorLineColor = c.sectorLine;
    t.gridTextColor = c.text;
    t.gridTextColorReadOnly = c.textReadOnly;
    t.gridTextColorSelected = c.textSelected;
    t.gridTextColorHighlighted = c.textHighlighted;
    t.gridTextColorHighlightedReadOnly = c.textHighlightedReadOnly;
    t.gridTextColorHighlightedUser = c.textHighlightedUser;
    t.gridTextColorNote = c.textNote;
    t.gridBackgroundColor = c.background;
    t.gridBackgroundColorSecondary = c.backgroundSecondary;
    t.gridBackgroundColorReadOnly = c.backgroundReadOnly;
    t.gridBackgroundColorSelected = c.backgroundSelected;
    t.gridBackgroundColorHighlighted = c.backgroundHighlighted;
    t.statusbarTextColor = layout::kTopBarText;
    t.statusbarIconColor = layout::kTopBarText;
    t.keypadBackgroundColor = layout::kKeyBackground;
    t.keypadTextColor = layout::kKeyText;
    t.keypadBackgroundColorSelected = layout::kKeyBackgroundSelected;
    t.keypadTextColorSelected = layout::kKeyTextSelected;
    t.keypadBackgroundColorNotes = layout::kKeyBackgroundNotes;
    t.keypadTextColorNotes = layout::kKeyTextNotes;
    t.keypadIconColor = layout::kKeyIcon;
    t.keypadFreeAccentColor = layout::kKeyFreeAccent;
    t.gridTextColorWrong = Hex(kWrongRed);
    t.gridBackgroundColorWrong = engine::Color::White();
    t.gridTextColorWrongSelected = engine::Color::White();
    t.gridBackgroundColorWrongSelected = Hex(kWrongRed);
    return t;
}

Theme FromPalette(const Palette& p) {
    Theme t;
    SetArt(t, p.art);
    t.gridCellLineColor = Hex(p.cellLine);
    t.gridSectorLineColor = Hex(p.sectorLine);
    t.gridTextColor = Hex(p.user);
    t.gridTextColorReadOnly = Hex(p.given);
    t.gridTextColorSelected = Hex(p.selectedText);
    t.gridTextColorHighlighted = Hex(p.highlightedGiven);
    t.gridTextColorHighlightedReadOnly = Hex(p.highlightedGiven);
    t.gridTextColorHighlightedUser = Hex(p.highlightedUser);
    t.gridTextColorNote = Hex(p.note);
    t.gridBackgroundColor = Hex(p.cell);
    t.gridBackgroundColorSecondary = Hex(p.cellSecondary);
    t.gridBackgroundColorReadOnly = Hex(p.cellGiven);
    t.gridBackgroundColorSelected = Hex(p.cellSelected);
    t.gridBackgroundColorHighlighted = Hex(p.cellHighlighted);
    t.statusbarTextColor = Hex(p.statusText);
    t.statusbarIconColor = Hex(p.statusText);
    t.keypadBackgroundColor = Hex(p.key);
    t.keypadTextColor = Hex(p.keyText);
    t.keypadBackgroundColorSelected = Hex(p.keySelected);
    t.keypadTextColorSelected = Hex(p.keySelectedText);
    t.keypadBackgroundColorNotes = Hex(p.keyNotes);
    t.keypadTextColorNotes = Hex(p.keyNotesText);
    t.keypadIconColor = Hex(p.keyIcon);
    t.keypadFreeAccentColor = Hex(p.keyFree);
    t.gridTextColorWrong = Hex(p.wrong);
    t.gridBackgroundColorWrong = Hex(p.wrongCell);
    t.gridTextColorWrongSelected = Hex(p.wrongSelectedText);
    t.gridBackgroundColorWrongSelected = Hex(p.wrongSelectedCell);
    return t;
}

}  // namespace

std::array<Theme, ThemeMgr::kThemeCount> BuildThemes() {
    std::array<Theme, ThemeMgr::kThemeCount> themes;
    themes[0] = DefaultTheme();
    for (int i = 1; i < ThemeMgr::kThemeCount; ++i)
        themes[static_cast<std::size_t>(i)] = FromPalette(kPalettes[i - 1]);
    return themes;
}

Gradient_Holder BuildBackgroundGradients() {
    // Tints multiply the picture: a deeper sky at the top fading to the picture's own colours below.
    constexpr std::uint32_t kTops[ThemeMgr::kThemeCount] = {0xE4EAF4, 0xD6EEDD, 0xF8E2C0, 0xDCE8F6,
                                                            0xC7E6F4, 0xFFB8A0, 0xC4C4C8};
    Gradient_Holder holder;
    for (std::uint32_t top : kTops)
        holder.effect_gradient.push_back({{{0.0f, Hex(top)}, {0.55f, engine::Color::White()}}});
    return holder;
}

}  // namespace gameplay_themes
