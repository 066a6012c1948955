// The board screen in its themes, drawn as a player sees it: the background's picture under its gradient,
// a dark theme with light digits, and the board options panel opened from the settings button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "board/GridThemeMgr.h"
#include "board/Grid_Layout.h"
#include "board/ThemeMgr.h"
#include "core/GameData.h"
#include "core/LevelData.h"
#include "core/MyScenes.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"
#include "tests/render/BoardScreenSupport.h"
#include "tests/render/RenderSupport.h"

namespace {

using Mode = GameModeMgr::Mode;
using Difficulty = DifficultyMgr::Difficulty;
using pexla_test::Rgba;

using pexla_test::kGridPath;

float Luminance(const Rgba& c) {
    return (0.2126f * static_cast<float>(c.r) + 0.7152f * static_cast<float>(c.g) +
            0.0722f * static_cast<float>(c.b)) /
           255.0f;
}

// WCAG contrast ratio of two opaque colours.
float Contrast(engine::Color a, engine::Color b) {
    auto lum = [](engine::Color c) {
        auto ch = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * ch(c.r) + 0.7152f * ch(c.g) + 0.0722f * ch(c.b);
    };
    const float la = lum(a), lb = lum(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

struct ThemesScreen : pexla_test::BoardScreenFixture {
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenBoard(Mode::MAP, Difficulty::NORMAL, 120)); }
    // A given and an empty cell of the board, for their digit and tint.
    int GivenCell() const {
        for (int i = 0; i < 81; ++i)
            if (grid->Cell(i)->Get_Cell_Number() != 0)
                return i;
        return -1;
    }
    engine::Rect CellRect(int i) const {
        return grid->Cell(i)->GetComponent<engine::RectTransform>()->WorldRect();
    }
};

TEST_F(ThemesScreen, TheBackgroundFollowsTheThemeAndDarkIsDarkWithLightDigits) {
    ASSERT_NE(ThemeMgr::Instance, nullptr);
    shot.Paint();
    shot.Save("theme_valley");
    // The gradient deepens the picture towards the top: a strip near the top edge is darker than the
    // same picture's plain middle.
    const Rgba top = shot.At(540.0f, 1900.0f);
    const Rgba middleLeft = shot.At(6.0f, 960.0f);
    EXPECT_LT(Luminance(top), Luminance(middleLeft) + 0.01f);
    EXPECT_FALSE(top.Near(middleLeft.r, middleLeft.g, middleLeft.b, 3));

    ThemeMgr::Instance->ChangeTheme(static_cast<int>(ThemeMgr::ThemeID::DARK));
    app.Step(1);
    shot.Paint();
    shot.Save("theme_dark");
    EXPECT_LT(Luminance(shot.At(540.0f, 1900.0f)), 0.25f);
    const int given = GivenCell();
    ASSERT_GE(given, 0);
    const engine::Rect r = CellRect(given);
    const float k = 1080.0f / static_cast<float>(engine::Screen::Width());
    // The cell's tint is dark, and some of its pixels (the digit) are light.
    const Rgba tint = shot.At((r.x + r.width * 0.1f) * k, (r.y + r.height * 0.1f) * k);
    EXPECT_LT(Luminance(tint), 0.25f);
    const int light = shot.Count(r.x * k, r.y * k, (r.x + r.width) * k, (r.y + r.height) * k,
                                 [](const Rgba& c) { return Luminance(c) > 0.7f; });
    EXPECT_GT(light, 10);
}

TEST_F(ThemesScreen, EveryThemeKeepsItsDigitsReadableAndGivenAndPlayerDigitsApart) {
    ASSERT_NE(ThemeMgr::Instance, nullptr);
    for (int id = 0; id < ThemeMgr::kThemeCount; ++id) {
        const Theme& t = ThemeMgr::Instance->themes[static_cast<std::size_t>(id)];
        EXPECT_GE(Contrast(t.gridTextColorReadOnly, t.gridBackgroundColorReadOnly), 7.0f) << id;
        EXPECT_GE(Contrast(t.gridTextColor, t.gridBackgroundColor), 3.0f) << id;
        EXPECT_GE(Contrast(t.gridTextColorSelected, t.gridBackgroundColorSelected), 3.0f) << id;
        EXPECT_GE(Contrast(t.gridTextColorHighlighted, t.gridBackgroundColorHighlighted), 4.5f) << id;
        EXPECT_GE(Contrast(t.gridTextColorNote, t.gridBackgroundColor), 2.5f) << id;
        EXPECT_GE(Contrast(t.keypadTextColor, t.keypadBackgroundColor), 4.5f) << id;
        EXPECT_GE(Contrast(t.keypadTextColorNotes, t.keypadBackgroundColorNotes), 4.5f) << id;
        EXPECT_GE(Contrast(t.keypadTextColorSelected, t.keypadBackgroundColorSelected), 3.0f) << id;
        EXPECT_NE(t.gridTextColor, t.gridTextColorReadOnly) << id;
        ThemeMgr::Instance->ChangeTheme(id);
        // One more player's digit beside the givens for each theme, for the picture.
        for (int i = 0; i < 81; ++i) {
            if (grid->Cell(i)->Get_Cell_Number() == 0) {
                ASSERT_TRUE(engine::UiDriver::Press(std::string(kGridPath) + "/Cell" + std::to_string(i)));
                const int right = (*GameData::Instance().boardData.solved)[static_cast<std::size_t>(i)];
                ASSERT_TRUE(
                    engine::UiDriver::Press("Canvas/SafeArea/Keypad_CLASSIC/Key" + std::to_string(right)));
                break;
            }
        }
        // The auto-complete offer shown too, as it is near a board's end, and one hidden recovery button.
        engine::Object::Find("Canvas/SafeArea/AutoComplete/Panel", true)->SetActive(true);
        app.Step(1);
        shot.Paint();
        shot.Save("theme_" + std::to_string(id));
        // The board's buttons wear the theme's accent, not the menu's blue on every theme, and their labels
        // the selected key's text colour, readable on it.
        const float k = 1080.0f / static_cast<float>(engine::Screen::Width());
        const engine::Color a = t.keypadBackgroundColorSelected;
        const auto channel = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
        EXPECT_EQ(engine::UiDriver::ReadColor("Canvas/SafeArea/AutoComplete/Panel/Label"),
                  t.keypadTextColorSelected)
            << id;
        // The recovery buttons, hidden here, are drawn like the keys.
        EXPECT_EQ(engine::UiDriver::ReadColor("Canvas/SafeArea/StatusBar/WatchAdHorizontal"),
                  t.keypadBackgroundColor)
            << id;
        EXPECT_EQ(engine::UiDriver::ReadColor("Canvas/SafeArea/StatusBar/BuyStar/Label"), t.keypadTextColor)
            << id;
        for (const char* button : {"ExitButton", "SettingsButton", "PauseButton", "AutoComplete/Panel"}) {
            const engine::Rect b =
                engine::UiDriver::Find<engine::RectTransform>(std::string("Canvas/SafeArea/") + button)
                    ->WorldRect();
            const Rgba edge = shot.At((b.x + b.width * 0.1f) * k, (b.y + b.height * 0.5f) * k);
            EXPECT_TRUE(edge.Near(channel(a.r), channel(a.g), channel(a.b))) << id << " " << button;
        }
    }
}

TEST_F(ThemesScreen, TheOptionsPanelShowsItsSwitchesAndPickers) {
    ASSERT_TRUE(engine::UiDriver::Press("Canvas/SafeArea/SettingsButton"));
    app.Step(2);
    shot.Paint();
    shot.Save("board_options");
    EXPECT_TRUE(engine::UiDriver::IsShown("Dialogs/BoardOptionsPanel/Panel/ThemePicker"));
    EXPECT_TRUE(engine::UiDriver::IsShown("Dialogs/BoardOptionsPanel/Panel/KeypadPicker"));
}

}  // namespace
