// The board screen in its themes, drawn as a player sees it: the background's picture under its gradient,
// a dark theme with light digits, and the board options panel opened from the settings button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/Game_Events.h"
#include "board/GridCell_Layout.h"
#include "board/GridThemeMgr.h"
#include "board/Grid_Layout.h"
#include "board/Lives.h"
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

// The average colour of the pixels in a screen rectangle for which pred holds.
template <class Pred>
engine::Color MeanWhere(const pexla_test::Shot& shot, const engine::Rect& r, Pred pred) {
    float sr = 0, sg = 0, sb = 0;
    int n = 0;
    for (int y = static_cast<int>(r.y) + 1; y < static_cast<int>(r.y + r.height) - 1; ++y) {
        for (int x = static_cast<int>(r.x) + 1; x < static_cast<int>(r.x + r.width) - 1; ++x) {
            const Rgba c = shot.AtScreen(static_cast<float>(x), static_cast<float>(y));
            if (!pred(c))
                continue;
            sr += static_cast<float>(c.r);
            sg += static_cast<float>(c.g);
            sb += static_cast<float>(c.b);
            ++n;
        }
    }
    if (n == 0)
        return engine::Color::Clear();
    return {sr / static_cast<float>(n) / 255.0f, sg / static_cast<float>(n) / 255.0f,
            sb / static_cast<float>(n) / 255.0f, 1.0f};
}

bool IsRedHue(engine::Color c) {
    return c.r > 0.45f && c.r > c.g * 1.8f && c.r > c.b * 1.8f;
}

// In every theme a wrong digit is red and readable on its cell and on the selected cell, and a kept star
// and a lost one are told apart at a glance: the kept one bright and gold, the lost one a plain outline
// tone, well apart from each other.
TEST_F(ThemesScreen, EveryThemeShowsWrongDigitsInRedAndKeptAndLostStarsApart) {
    ASSERT_NE(ThemeMgr::Instance, nullptr);
    const auto& solved = *GameData::Instance().boardData.solved;
    std::vector<int> empty;
    for (int i = 0; i < 81; ++i)
        if (grid->Cell(i)->Get_Cell_Number() == 0)
            empty.push_back(i);
    ASSERT_GE(empty.size(), 2u);
    const int lone = empty[0], chosen = empty[1];
    auto wrongDigit = [&](int i) { return solved[static_cast<std::size_t>(i)] % 9 + 1; };
    ASSERT_TRUE(engine::UiDriver::Press(std::string(kGridPath) + "/Cell" + std::to_string(lone)));
    Game_Events::Update_Cell_Number_Method(wrongDigit(lone));
    ASSERT_TRUE(engine::UiDriver::Press(std::string(kGridPath) + "/Cell" + std::to_string(chosen)));
    Game_Events::Update_Cell_Number_Method(wrongDigit(chosen));
    app.Step(2);
    ASSERT_EQ(Lives::Instance()->lives, 1);  // Two stars lost, one kept.
    for (const char* panel : {"Canvas/StarBackPanel", "Canvas/GameOverPanel"})
        if (engine::Object* o = engine::Object::Find(panel, true))
            o->SetActive(false);
    const std::string bar = "Canvas/SafeArea/StatusBar/";

    for (int id = 0; id < ThemeMgr::kThemeCount; ++id) {
        ThemeMgr::Instance->ChangeTheme(id);
        app.Step(1);
        shot.Paint();
        shot.Save("theme_wrong_" + std::to_string(id));
        for (int cell : {lone, chosen}) {
            GridCell_Layout* c = grid->Cell(cell);
            const engine::Color ink = c->NumberColor();
            const bool selected = cell == chosen;
            // The cell's tint as drawn, near its corner, away from the digit.
            const engine::Rect box = CellRect(cell);
            const Rgba corner = shot.AtScreen(box.x + box.width * 0.1f, box.y + box.height * 0.1f);
            const engine::Color ground{static_cast<float>(corner.r) / 255.0f,
                                       static_cast<float>(corner.g) / 255.0f,
                                       static_cast<float>(corner.b) / 255.0f, 1.0f};
            ASSERT_EQ(c->IsSelected(), selected) << id;
            // On its own cell the digit is red; on the selected cell the cell is red under a light digit.
            EXPECT_TRUE(IsRedHue(selected ? ground : ink)) << id << (selected ? " selected" : "");
            EXPECT_GE(Contrast(ink, ground), 4.5f) << id << (selected ? " selected" : "");
            // As drawn: the cell's middle holds the digit's colour.
            const engine::Rect r = CellRect(cell);
            const int inked =
                shot.Count(r.x * 1080.0f / static_cast<float>(engine::Screen::Width()),
                           r.y * 1080.0f / static_cast<float>(engine::Screen::Width()),
                           (r.x + r.width) * 1080.0f / static_cast<float>(engine::Screen::Width()),
                           (r.y + r.height) * 1080.0f / static_cast<float>(engine::Screen::Width()),
                           [&](const Rgba& p) { return p.Near(ink, 40); });
            EXPECT_GT(inked, 15) << id << (selected ? " selected" : "");
        }
        // Stars: star 1 and 2 lost, star 3 kept; each drawn over the theme's status band.
        const engine::Rect kept = engine::UiDriver::Find<engine::RectTransform>(bar + "Star3")->WorldRect();
        const engine::Rect lost = engine::UiDriver::Find<engine::RectTransform>(bar + "Star1")->WorldRect();
        const Rgba band = shot.AtScreen(kept.x + kept.width + 2.0f, kept.y + 2.0f);
        const auto onStar = [&](const Rgba& p) { return !p.Near(band.r, band.g, band.b, 30); };
        const engine::Color keptColour = MeanWhere(shot, kept, onStar);
        const engine::Color lostColour = MeanWhere(shot, lost, onStar);
        const engine::Color bandColour{static_cast<float>(band.r) / 255.0f,
                                       static_cast<float>(band.g) / 255.0f,
                                       static_cast<float>(band.b) / 255.0f, 1.0f};
        ASSERT_GT(keptColour.a, 0.0f) << id;
        ASSERT_GT(lostColour.a, 0.0f) << id;
        // The kept star is gold (warm, saturated), the lost one a neutral outline, far apart in colour, and
        // both stand out of the band.
        EXPECT_TRUE(keptColour.r > 0.7f && keptColour.r - keptColour.b > 0.35f) << id;
        EXPECT_LT(std::fabs(lostColour.r - lostColour.b), 0.2f) << id;
        const float apart =
            std::hypot(keptColour.r - lostColour.r, keptColour.g - lostColour.g, keptColour.b - lostColour.b);
        EXPECT_GT(apart, 0.35f) << id;
        // Gold stands out of a band of any hue by its colour; the neutral lost star by its lightness.
        const float keptFromBand =
            std::hypot(keptColour.r - bandColour.r, keptColour.g - bandColour.g, keptColour.b - bandColour.b);
        EXPECT_GT(keptFromBand, 0.3f) << id;
        EXPECT_GE(Contrast(lostColour, bandColour), 1.5f) << id;  // A lost star still shows.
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
