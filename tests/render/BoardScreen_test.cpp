// The board screen drawn as a player sees it, headless: the 81 cells where the layout puts them over the
// board's panel, the starting digits inked in their cells and none in the empty ones, a given in its
// read-only tint, the selected cell in the selection colour with its row highlighted, a wrong digit's cell
// in white with its digit in red, and an unlock pop-up over the dimmed board.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardOptionsMgr.h"
#include "board/Game_Events.h"
#include "board/GridThemeMgr.h"
#include "board/Grid_Layout.h"
#include "board/KeypadMgr.h"
#include "board/Lives.h"
#include "board/ThemeMgr.h"
#include "core/GameData.h"
#include "core/LevelData.h"
#include "core/MyScenes.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "platform/Localization.h"
#include "progress/AchievementMgr.h"
#include "scenes/common/AchievementLayout.h"
#include "scenes/gameplay/GameplayLayout.h"
#include "tests/render/BoardScreenSupport.h"
#include "tests/render/RenderSupport.h"

namespace {

using Mode = GameModeMgr::Mode;
using Difficulty = DifficultyMgr::Difficulty;
using pexla_test::Rgba;

using pexla_test::kGridPath;

Rgba Expected(engine::Color c) {
    return {static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f),
            static_cast<int>(c.b * 255.0f + 0.5f), 255};
}

// The reference-layout point at the centre of a cell, a little off the digit.
engine::Vector2 CellPoint(const Grid_Layout& grid, int index) {
    const engine::Rect r = grid.Cell(index)->GetComponent<engine::RectTransform>()->WorldRect();
    const float toReference = 1080.0f / static_cast<float>(engine::Screen::Width());
    return {(r.x + r.width * 0.12f) * toReference, (r.y + r.height * 0.12f) * toReference};
}

engine::Rect CellRect(const Grid_Layout& grid, int index) {
    return grid.Cell(index)->GetComponent<engine::RectTransform>()->WorldRect();
}

struct BoardScreen : pexla_test::BoardScreenFixture {
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenBoard(Mode::MAP, Difficulty::NORMAL, 120)); }
    // Screen pixels (origin bottom left, as the rectangles are).
    Rgba PixelAt(float x, float y) const {
        return shot.AtPixel(static_cast<int>(x), engine::Screen::Height() - 1 - static_cast<int>(y));
    }
    // Pixels near the colour inside the rectangle, two pixels in from its edges.
    int InkIn(const engine::Rect& r, engine::Color colour) const {
        const Rgba c = Expected(colour);
        int n = 0;
        for (int y = static_cast<int>(r.y) + 2; y < static_cast<int>(r.y + r.height) - 2; ++y) {
            for (int x = static_cast<int>(r.x) + 2; x < static_cast<int>(r.x + r.width) - 2; ++x)
                n += PixelAt(static_cast<float>(x), static_cast<float>(y)).Near(c.r, c.g, c.b, 40) ? 1 : 0;
        }
        return n;
    }
};

TEST_F(BoardScreen, TheCellsLieWhereTheLayoutPutsThemAndTheStartingDigitsAreInked) {
    shot.Paint();
    shot.Save("board_start");
    ASSERT_EQ(grid->CellCount(), 81);
    // The square: below the level label at the layout's top, centred, as wide as the screen allows.
    const float k = static_cast<float>(engine::Screen::Width()) / 1080.0f;
    const engine::Rect square =
        engine::UiDriver::Find<engine::RectTransform>("Canvas/SafeArea/BoardArea/Square")->WorldRect();
    EXPECT_NEAR(static_cast<float>(engine::Screen::Height()) - (square.y + square.height),
                gameplay_layout::kBoardTop * k, 2.0f);
    EXPECT_NEAR(square.x + square.width / 2, static_cast<float>(engine::Screen::Width()) / 2, 1.0f);
    EXPECT_NEAR(square.width, square.height, 1.0f);
    EXPECT_GT(square.width, static_cast<float>(engine::Screen::Width()) * 0.9f);

    // Nine rows top to bottom and nine columns left to right, equal cells inside the square, the boxes
    // set apart by a wider gap in which the board's panel shows.
    const engine::Rect first = CellRect(*grid, 0);
    for (int i = 0; i < 81; ++i) {
        const engine::Rect r = CellRect(*grid, i);
        EXPECT_NEAR(r.width, first.width, 0.5f) << i;
        EXPECT_NEAR(r.height, first.height, 0.5f) << i;
        EXPECT_GE(r.x, square.x - 0.5f) << i;
        EXPECT_LE(r.x + r.width, square.x + square.width + 0.5f) << i;
        EXPECT_GE(r.y, square.y - 0.5f) << i;
        EXPECT_LE(r.y + r.height, square.y + square.height + 0.5f) << i;
        // Each cell shows its own tint, a little off its digit.
        const Rgba tint = Expected(grid->Cell(i)->BackgroundImage()->EffectiveColor());
        EXPECT_TRUE(PixelAt(r.x + r.width * 0.12f, r.y + r.height * 0.12f).Near(tint.r, tint.g, tint.b)) << i;
        if (i % 9 < 8) {
            const engine::Rect right = CellRect(*grid, i + 1);
            const float gap = right.x - (r.x + r.width);
            EXPECT_GE(gap, 0.0f) << i;
            if (i % 3 == 2) {
                EXPECT_TRUE(PixelAt(r.x + r.width + gap / 2, r.y + r.height / 2)
                                .Near(Expected(GridThemeMgr::gridSectorLineColor).r,
                                      Expected(GridThemeMgr::gridSectorLineColor).g,
                                      Expected(GridThemeMgr::gridSectorLineColor).b, 40))
                    << "box gap right of " << i;
            }
        }
        if (i < 72) {
            EXPECT_LE(CellRect(*grid, i + 9).y + first.height, r.y + 0.5f) << i;  // The row below.
        }
    }
    EXPECT_GT(CellRect(*grid, 3).x - (CellRect(*grid, 2).x + first.width),
              CellRect(*grid, 1).x - (CellRect(*grid, 0).x + first.width));

    // The starting digits in their cells, in the given's ink; the empty cells hold none.
    const auto& initial = *GameData::Instance().boardData.initial;
    int givens = 0;
    for (int i = 0; i < 81; ++i) {
        const int ink = InkIn(CellRect(*grid, i), GridThemeMgr::gridTextColorReadOnly);
        if (initial[static_cast<std::size_t>(i)] != 0) {
            ++givens;
            EXPECT_GT(ink, 20) << "given " << initial[static_cast<std::size_t>(i)] << " in cell " << i;
        } else {
            EXPECT_EQ(ink, 0) << "empty cell " << i;
        }
    }
    EXPECT_GT(givens, 17);
}

TEST_F(BoardScreen, AnUnlockPopUpShowsTheAchievementOverTheDimmedBoard) {
    shot.Paint();
    const engine::Rect cell = CellRect(*grid, 0);
    const engine::Vector2 corner{cell.x + 3, cell.y + cell.height - 3};  // Outside the pop-up's card.
    const Rgba before = PixelAt(corner.x, corner.y);
    // An unlock as the achievements announce it: the monitor fills the pop-up and shows it.
    const AchievementMgr::AchievementItem item = AchievementMgr::Instance().Achievements().front();
    ASSERT_FALSE(item.icon.empty());
    AchievementMgr::OnAchievementUnlocked_Callback.Raise(item);
    app.Step(30);
    constexpr const char* kCard = "UnlockPopups/AchievementMonitor/AchievementUnlockedPanel/Card";
    ASSERT_TRUE(engine::UiDriver::IsShown(kCard));
    shot.Paint();
    shot.Save("board_popup");
    const auto rectOf = [](const std::string& path) {
        return engine::UiDriver::Find<engine::RectTransform>(path)->WorldRect();
    };
    const engine::Rect card = rectOf(kCard);
    ASSERT_FALSE(card.Contains(corner));
    const Rgba dimmed = PixelAt(corner.x, corner.y);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, before.r + before.g + before.b - 200);
    const Rgba inCard = PixelAt(card.x + 12, card.y + card.height / 2);
    EXPECT_GT(inCard.r + inCard.g + inCard.b, dimmed.r + dimmed.g + dimmed.b + 300);
    // Its picture and its name are drawn on the card, which once stayed empty under the heading.
    EXPECT_EQ(engine::UiDriver::ReadText(std::string(kCard) + "/Name"),
              platform::Localization::Translate(item.titleLeanPath, item.title));
    EXPECT_GT(InkIn(rectOf(std::string(kCard) + "/Name"), achievement_layout::kInk), 100);
    const engine::Rect icon = rectOf(std::string(kCard) + "/Icon");
    EXPECT_LT(InkIn(icon, engine::Color::White()), static_cast<int>(icon.width * icon.height * 0.9f));
    // A tap on the board goes to the pop-up, not to the cell.
    engine::UiDriver::PressAt(cell.Center());
    app.Step(1);
    EXPECT_FALSE(grid->Cell(0)->IsSelected());
}

TEST_F(BoardScreen, CellsGivensSelectionAndAWrongDigitAreDrawn) {
    const auto& initial = *GameData::Instance().boardData.initial;
    const auto& solved = *GameData::Instance().boardData.solved;
    int given = -1;
    int empty = -1;
    for (int i = 80; i >= 0; --i) {  // The first given and the first empty cell.
        if (initial[static_cast<std::size_t>(i)] != 0)
            given = i;
        else
            empty = i;
    }
    ASSERT_GE(given, 0);
    ASSERT_GE(empty, 0);
    shot.Paint();
    const engine::Vector2 g = CellPoint(*grid, given);
    EXPECT_TRUE(shot.At(g.x, g.y).Near(Expected(GridThemeMgr::gridBackgroundColorReadOnly).r,
                                       Expected(GridThemeMgr::gridBackgroundColorReadOnly).g,
                                       Expected(GridThemeMgr::gridBackgroundColorReadOnly).b));

    ASSERT_TRUE(engine::UiDriver::Press(std::string(kGridPath) + "/Cell" + std::to_string(empty)));
    shot.Paint();
    shot.Save("board_in_play");  // The README's picture.
    const Rgba selected = Expected(GridThemeMgr::gridBackgroundColorSelected);
    const engine::Vector2 s = CellPoint(*grid, empty);
    EXPECT_TRUE(shot.At(s.x, s.y).Near(selected.r, selected.g, selected.b));
    const int neighbour = empty % 9 == 8 ? empty - 1 : empty + 1;
    if (initial[static_cast<std::size_t>(neighbour)] == 0) {
        const Rgba highlighted = Expected(GridThemeMgr::gridBackgroundColorHighlighted);
        const engine::Vector2 n = CellPoint(*grid, neighbour);
        EXPECT_TRUE(shot.At(n.x, n.y).Near(highlighted.r, highlighted.g, highlighted.b));
    }

    const int wrong = solved[static_cast<std::size_t>(empty)] % 9 + 1;
    Game_Events::Update_Cell_Number_Method(wrong);
    // The focus moves to a given showing another digit, so the wrong cell is neither selected nor
    // highlighted.
    int other = -1;
    for (int i = 0; i < 81 && other < 0; ++i) {
        if (initial[static_cast<std::size_t>(i)] != 0 && initial[static_cast<std::size_t>(i)] != wrong)
            other = i;
    }
    ASSERT_TRUE(engine::UiDriver::Press(std::string(kGridPath) + "/Cell" + std::to_string(other)));
    shot.Paint();
    EXPECT_TRUE(shot.At(s.x, s.y).Near(255, 255, 255));
    const engine::Rect r = grid->Cell(empty)->GetComponent<engine::RectTransform>()->WorldRect();
    const float k = 1080.0f / static_cast<float>(engine::Screen::Width());
    const int red = shot.Count(r.x * k, r.y * k, (r.x + r.width) * k, (r.y + r.height) * k,
                               [](const Rgba& p) { return p.Near(255, 0, 0, 60); });
    EXPECT_GT(red, 0);  // The digit, in red.
    shot.Save("board_screen");
}

// Each arrangement drawn with two stars lost and the digit counts on: its nine digits inked on their keys,
// and the recovery buttons of the clock's set (the horizontal one first, the clock hidden) drawn in the bar.
// Kept as pictures.
TEST_F(BoardScreen, EachKeypadArrangementAndTheRecoveryButtonsAreDrawn) {
    auto* options = engine::FindObjectOfType<BoardOptionsMgr>();
    ASSERT_NE(options, nullptr);
    Lives::Instance()->lives = 1;
    Lives::Instance()->UpdateLives();
    app.Step(2);
    if (engine::Object* panel = engine::Object::Find("Canvas/StarBackPanel"))
        panel->SetActive(false);
    options->ChangeNumberUsage();  // The digit counts drawn too.
    for (int layout = 0; layout <= static_cast<int>(KeypadMgr::KeypadID::PRO); ++layout) {
        const auto id = static_cast<KeypadMgr::KeypadID>(layout);
        const std::string name(KeypadMgr::KeypadIDName(id));
        KeypadMgr::SetActiveKeypad(layout);
        options->LoadActiveKeypad();
        if (layout == 2)
            options->ChangeTimer();  // From here on the clock and the vertical set.
        app.Step(2);
        shot.Paint();
        std::string lower = name;
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        shot.Save("keypad_" + lower);
        for (int digit = 1; digit <= 9; ++digit) {
            auto* key = engine::UiDriver::Find<engine::RectTransform>("Canvas/SafeArea/Keypad_" + name +
                                                                      "/Key" + std::to_string(digit));
            ASSERT_NE(key, nullptr);
            EXPECT_GT(InkIn(key->WorldRect(), gameplay_layout::kKeyText), 20) << name << " " << digit;
        }
        const char* buy = layout >= 2 ? "BuyStar" : "BuyStarHorizontal";
        auto* button =
            engine::UiDriver::Find<engine::RectTransform>(std::string("Canvas/SafeArea/StatusBar/") + buy);
        ASSERT_TRUE(engine::UiDriver::IsShown(std::string("Canvas/SafeArea/StatusBar/") + buy)) << name;
        EXPECT_GT(InkIn(button->WorldRect(), ThemeMgr::activeTheme.keypadBackgroundColor), 20) << name;
    }
    // A free star taken from the compact set, then the next one lost: its countdown fits its button.
    ASSERT_TRUE(engine::UiDriver::Press("Canvas/SafeArea/StatusBar/FreeStar"));
    Lives::Instance()->lives = 2;
    Lives::Instance()->UpdateLives();
    app.Step(3);
    if (engine::Object* panel = engine::Object::Find("Canvas/StarBackPanel"))
        panel->SetActive(false);
    ASSERT_EQ(engine::UiDriver::ReadText("Canvas/SafeArea/StatusBar/FreeStar/Label"), "00:30");
    shot.Paint();
    shot.Save("status_bar_countdown");
    const engine::Rect free =
        engine::UiDriver::Find<engine::RectTransform>("Canvas/SafeArea/StatusBar/FreeStar")->WorldRect();
    EXPECT_GT(InkIn(free, ThemeMgr::activeTheme.keypadFreeAccentColor), 5);
    const engine::Rect right{free.x + free.width + 1.0f, free.y, 6.0f, free.height};
    EXPECT_EQ(InkIn(right, ThemeMgr::activeTheme.keypadFreeAccentColor), 0);  // No digit runs over.
}

// With the clock shown or hidden, the recovery buttons keep one size and their labels, the labels fit
// inside them, and nothing of the bar lies over another.
TEST_F(BoardScreen, TheRecoveryButtonsKeepTheirSizeAndLabelsWithTheClockShownOrHidden) {
    auto* options = engine::FindObjectOfType<BoardOptionsMgr>();
    ASSERT_NE(options, nullptr);
    Lives::Instance()->lives = 1;
    Lives::Instance()->UpdateLives();
    app.Step(2);
    if (engine::Object* panel = engine::Object::Find("Canvas/StarBackPanel"))
        panel->SetActive(false);
    const std::string bar = "Canvas/SafeArea/StatusBar/";
    const float k = static_cast<float>(engine::Screen::Width()) / 1080.0f;
    for (int pass = 0; pass < 2; ++pass) {
        const bool clock = BoardOptionsMgr::IsTimerVisible();
        app.Step(2);
        shot.Paint();
        shot.Save(clock ? "status_bar_clock_on" : "status_bar_clock_off");
        const std::string suffix = clock ? "" : "Horizontal";
        std::vector<engine::Rect> taken;
        for (const auto& [button, label] : {std::pair<std::string, std::string>{"BuyStar", "+1 star"},
                                            std::pair<std::string, std::string>{"FreeStar", "Free"}}) {
            const std::string path = bar + button + suffix;
            ASSERT_TRUE(engine::UiDriver::IsShown(path)) << path;
            const engine::Rect r = engine::UiDriver::Find<engine::RectTransform>(path)->WorldRect();
            EXPECT_NEAR(r.width, gameplay_layout::kRecoveryWidth * k, 1.0f) << path;
            EXPECT_NEAR(r.height, gameplay_layout::kRecoveryHeight * k, 1.0f) << path;
            EXPECT_EQ(engine::UiDriver::ReadText(path + "/Label"), label) << path;
            auto* text = engine::UiDriver::Find<engine::Text>(path + "/Label");
            const engine::Rect local = text->GetRectTransform()->GetRect();
            const auto words = shot.Backend().Layout(*text, local, k);
            ASSERT_FALSE(words.empty()) << path;
            for (const auto& word : words) {
                EXPECT_NEAR(word.box.y, words.front().box.y, 0.5f) << path << ": one line";
                EXPECT_GE(word.box.x, local.x - 0.5f) << path << " " << word.text;
                EXPECT_LE(word.box.x + word.box.width, local.x + local.width + 0.5f)
                    << path << " " << word.text;
            }
            taken.push_back(r);
        }
        taken.push_back(engine::UiDriver::Find<engine::RectTransform>(bar + "GemsIcon")->WorldRect());
        if (clock)
            taken.push_back(engine::UiDriver::Find<engine::RectTransform>(bar + "Clock")->WorldRect());
        for (std::size_t a = 0; a < taken.size(); ++a) {
            for (std::size_t b = a + 1; b < taken.size(); ++b) {
                const bool apart = taken[a].x + taken[a].width <= taken[b].x + 0.5f ||
                                   taken[b].x + taken[b].width <= taken[a].x + 0.5f;
                EXPECT_TRUE(apart) << (clock ? "clock " : "") << a << " over " << b;
            }
        }
        options->ChangeTimer();
    }
}

TEST_F(BoardScreen, TheKeypadShowsItsNineDigits) {
    shot.Paint();
    for (int digit = 1; digit <= 9; ++digit) {
        const std::string path = "Canvas/SafeArea/Keypad_CLASSIC/Key" + std::to_string(digit);
        auto* key = engine::UiDriver::Find<engine::RectTransform>(path);
        ASSERT_NE(key, nullptr) << path;
        EXPECT_GT(InkIn(key->WorldRect(), ThemeMgr::activeTheme.keypadTextColor), 20) << digit;
    }
}

}  // namespace
