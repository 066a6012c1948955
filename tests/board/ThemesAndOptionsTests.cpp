// Themes and the board options as a player meets them: the theme of a fresh install, the picker's choices
// and what they store, random themes kept until a win draws another, the grid's colour fallbacks, and the
// options panel opened from the settings button, its switches, theme items and keypad layouts.
#include "board/BoardOptionsMgr.h"
#include "board/GameEventListener.h"
#include "board/GridThemeMgr.h"
#include "board/KeypadKeys.h"
#include "board/KeypadMgr.h"
#include "board/KeypadSelectorMgr.h"
#include "board/Lives.h"
#include "board/Set_Gradient.h"
#include "board/ThemeMgr.h"
#include "board/ThemeSelectorMgr.h"
#include "core/TavrinPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiGradient.h"
#include "tests/board/BoardTestSupport.h"
#include "widgets/ToggleHandler.h"

namespace {

using engine::UiDriver;
using pexla_test::BoardFixture;
using ID = ThemeMgr::ThemeID;
using Mode = ThemeMgr::ThemeMode;

// Scene paths of the options panel's parts. Both item lists must keep their "/Viewport/Content"
// ending, because PressItem cuts the path at "/Viewport" to find the scroll view around the items.
constexpr const char* kPanel = "Dialogs/BoardOptionsPanel";
constexpr const char* kBox = "Dialogs/BoardOptionsPanel/Panel";
constexpr const char* kThemeItems = "Dialogs/BoardOptionsPanel/Panel/ThemePicker/Viewport/Content";
constexpr const char* kKeypadItems = "Dialogs/BoardOptionsPanel/Panel/KeypadPicker/Viewport/Content";

// With nullopt as the fallback, a key without an entry can be told from one that holds a value.
// The tests use it on keys written as numbers and as switches, where a typed read with a default
// would hide the difference.
bool Stored(const char* key) {
    return TavrinPrefs::GetString(key, std::nullopt).has_value();
}

// A board fixture whose theme, keypad, timer and opaque-grid entries are removed before each test,
// so that every test starts from the defaults of an install where nothing was chosen. A test that
// needs other stored values writes them before it calls Open.
struct ThemesAndOptions : BoardFixture {
    void SetUp() override {
        BoardFixture::SetUp();
        for (const char* key : {ThemeMgr::SP_THEME_MODE, ThemeMgr::SP_THEME_ID_FIXED,
                                ThemeMgr::SP_THEME_ID_RANDOM, ThemeMgr::SP_THEME_ID_MAP, KeypadMgr::SP_LAYOUT,
                                BoardOptionsMgr::SP_TIMER, BoardOptionsMgr::SP_OPAQUE_GRID})
            TavrinPrefs::DeleteKey(key);
        TavrinPrefs::Save();
    }
    // Starts a classic level, opens its board and hands back the theme manager that came with it.
    // The checks are EXPECT because gtest's ASSERT macros return without a value and so cannot
    // stand in a function that returns one.
    ThemeMgr& Open() {
        StartLevel(GameModeMgr::Mode::CLASSIC, DifficultyMgr::Difficulty::NORMAL, 1);
        EXPECT_NE(OpenBoard(), nullptr);
        EXPECT_NE(ThemeMgr::Instance, nullptr);
        return *ThemeMgr::Instance;
    }
    // The theme list is indexed by the ThemeID's number. The result refers into the live list, so
    // a test that overwrites an entry sees the new theme through it. It needs Open first, as it
    // goes through ThemeMgr::Instance.
    const Theme& ThemeOf(ID id) const { return ThemeMgr::Instance->themes[static_cast<std::size_t>(id)]; }
    // Presses a picker's item after scrolling its view so that the item shows.
    bool PressItem(const char* content, const std::string& item) {
        // The scroll view is two levels above the items: for the theme list the path is cut to
        // "Dialogs/BoardOptionsPanel/Panel/ThemePicker".
        auto* view = UiDriver::Find<engine::ScrollRect>(
            std::string(content).substr(0, std::string(content).rfind("/Viewport")));
        auto* rect = UiDriver::Find<engine::RectTransform>(std::string(content) + "/" + item);
        auto* contentRect = UiDriver::Find<engine::RectTransform>(content);
        if (view == nullptr || rect == nullptr || contentRect == nullptr)
            return false;
        // Any scrolling still under way is ended first, so that it cannot carry the content away
        // from the position set next.
        view->StopMovement();
        // Moving the content left by the item's own offset brings the item to the start of the
        // view: an item at x = 300 puts the content at x = -300. The frame stepped afterwards lets
        // the new position take effect before the press.
        contentRect->SetAnchoredPosition({-rect->AnchoredPosition().x, 0.0f});
        app.Step(1);
        return UiDriver::Press(std::string(content) + "/" + item);
    }
    // Presses a switch's row and lets the switch finish sliding.
    bool PressSwitch(const std::string& row) {
        const bool pressed = UiDriver::Press(std::string(kBox) + "/" + row);
        // Half a second of game time passes before the caller looks at the switch or at what it
        // changed.
        app.StepSeconds(0.5);
        return pressed;
    }
    // Items are addressed by their place among the content's children, not by theme or keypad ID.
    // In the theme list a fixed theme sits at 2 + its ID, and place 0 is the map's theme.
    engine::Color ItemColour(const char* content, std::size_t i) const {
        return engine::Object::Find(content, true)->Child(i)->GetComponent<engine::Image>()->GetColor();
    }
};

TEST_F(ThemesAndOptions, AFreshInstallShowsTheMapThemeValleyEvenInAClassicGame) {
    ThemeMgr& themes = Open();
    EXPECT_EQ(themes.GetActiveThemeMode(), Mode::MAP);
    EXPECT_EQ(themes.GetActiveThemeID(), ID::VALLEY);
    // The grid's colours are static members of GridThemeMgr, so comparing one with the theme's own
    // value shows that the theme reached the grid and was not merely selected.
    EXPECT_EQ(GridThemeMgr::gridSectorLineColor, ThemeOf(ID::VALLEY).gridSectorLineColor);
    EXPECT_EQ(UiDriver::Find<Number_Button>("Canvas/SafeArea/Keypad_CLASSIC/Key1")->CurrentBackgroundColor(),
              ThemeOf(ID::VALLEY).keypadBackgroundColor);
    // The background takes the theme's picture and its gradient.
    auto* background = UiDriver::Find<engine::Image>("Canvas/Background");
    EXPECT_EQ(background->GetSprite(), ThemeOf(ID::VALLEY).backgroundImage);
    EXPECT_FALSE(background->GetComponent<engine::UiGradient>()->Keys().empty());
    // A level started from the map stores its theme; the next board shows it.
    ThemeMgr::SetMapThemeID(ID::SNOW);
    EXPECT_EQ(TavrinPrefs::GetInt(ThemeMgr::SP_THEME_ID_MAP, -1), static_cast<int>(ID::SNOW));
    // SetMapThemeID takes a ThemeID or a plain number. The first form is checked against the raw
    // stored entry, this one through ReadThemeID, so writing and reading are both covered.
    ThemeMgr::SetMapThemeID(static_cast<int>(ID::WATER));
    EXPECT_EQ(themes.ReadThemeID(Mode::MAP), ID::WATER);
}

// Each case is written to the store before the board is opened, because the stored mode and ID
// have to be in place when the new board picks its theme.
TEST_F(ThemesAndOptions, ADamagedStoreReadsAsTheDefaultThemeAndHighlightsNoItemForAnUnknownMode) {
    struct Case {
        int mode, fixedId;
        ID want;
        int item;
    };
    // Mode 2 is the fixed mode. IDs 9 and -3 lie outside the theme list and give DEFAULT, whose
    // item is 2 + 0 = 2. Mode 7 does not exist: its ID 4 is ignored although it is in range, and
    // -1 means no item is highlighted. The last case is a sound store: ID 5 is VOLCANO, at item 2
    // + 5 = 7.
    const Case cases[] = {
        {2, 9, ID::DEFAULT, 2}, {2, -3, ID::DEFAULT, 2}, {7, 4, ID::DEFAULT, -1}, {2, 5, ID::VOLCANO, 7}};
    for (const Case& c : cases) {
        TavrinPrefs::SetInt(ThemeMgr::SP_THEME_MODE, c.mode, false);
        TavrinPrefs::SetInt(ThemeMgr::SP_THEME_ID_FIXED, c.fixedId, true);
        ThemeMgr& themes = Open();
        EXPECT_EQ(themes.GetActiveThemeID(), c.want) << c.mode << " " << c.fixedId;
        // The picker is read only after the panel has been opened and has had a frame to set
        // itself up.
        ASSERT_TRUE(UiDriver::Press("Canvas/SafeArea/SettingsButton"));
        app.Step(1);
        EXPECT_EQ(UiDriver::Find<ThemeSelectorMgr>(kThemeItems)->ActiveItem(), c.item) << c.mode;
    }
}

TEST_F(ThemesAndOptions, ThePickersChoicesSetTheModeAndTheThemeAndStoreThem) {
    ThemeMgr& themes = Open();
    // Counts the theme change events, to show that a choice tells the listeners exactly once.
    int told = 0;
    Game_Events::On_Theme_Change.Add([&](const Theme&) { ++told; });
    struct Case {
        int choice;
        Mode mode;
        const char* key;
    };
    // Choices 0 and 6 are theme IDs and fix that theme, and 10 follows the map. The rest stand for
    // random: -1, but also 7, just past the last fixed theme tried here, and 42. Each mode keeps
    // its theme under a key of its own, named in the third column.
    const Case cases[] = {
        {6, Mode::FIXED, ThemeMgr::SP_THEME_ID_FIXED},   {0, Mode::FIXED, ThemeMgr::SP_THEME_ID_FIXED},
        {10, Mode::MAP, ThemeMgr::SP_THEME_ID_MAP},      {-1, Mode::RANDOM, ThemeMgr::SP_THEME_ID_RANDOM},
        {7, Mode::RANDOM, ThemeMgr::SP_THEME_ID_RANDOM}, {42, Mode::RANDOM, ThemeMgr::SP_THEME_ID_RANDOM},
    };
    for (const Case& c : cases) {
        themes.ChangeTheme(c.choice);
        EXPECT_EQ(themes.GetActiveThemeMode(), c.mode) << c.choice;
        EXPECT_EQ(TavrinPrefs::GetInt(ThemeMgr::SP_THEME_MODE, -1), static_cast<int>(c.mode)) << c.choice;
        EXPECT_EQ(TavrinPrefs::GetInt(c.key, -1), static_cast<int>(themes.GetActiveThemeID())) << c.choice;
        EXPECT_EQ(GridThemeMgr::gridSectorLineColor, ThemeOf(themes.GetActiveThemeID()).gridSectorLineColor);
    }
    // Six choices, six events, although the repeated random choices keep the theme already drawn.
    // The count is taken here because the two changes below would add to it.
    EXPECT_EQ(told, 6);
    themes.ChangeTheme(6);
    EXPECT_EQ(themes.GetActiveThemeID(), ID::DARK);
    // Going back to the map's mode brings back the map's theme, VALLEY: the fixed choice of DARK
    // just before did not overwrite it.
    themes.ChangeTheme(10);
    EXPECT_EQ(themes.GetActiveThemeID(), ID::VALLEY);
}

TEST_F(ThemesAndOptions, ARandomThemeStaysUntilAWinDrawsAnother) {
    ThemeMgr& themes = Open();
    // Without this the first choice could find an older draw in the store, and the test would not
    // show that a missing entry causes a draw.
    ASSERT_FALSE(Stored(ThemeMgr::SP_THEME_ID_RANDOM));
    themes.ChangeTheme(-1);  // Right after install: draws and stores one.
    ASSERT_TRUE(Stored(ThemeMgr::SP_THEME_ID_RANDOM));
    const ID drawn = themes.GetActiveThemeID();
    // Repeating the choice five times makes it unlikely that a fresh draw on each call would go
    // unnoticed by landing on the same theme every time.
    for (int i = 0; i < 5; ++i) {
        themes.ChangeTheme(-1);
        EXPECT_EQ(themes.GetActiveThemeID(), drawn);
    }
    // A won board draws the next one (never the one in use, bar ten equal draws), shown on the next board.
    engine::FindObjectOfType<GameEventListener>()->On_Board_Complete();
    // The new draw is read from the store, since the manager goes on showing the old theme on the
    // board that was just won.
    const int next = TavrinPrefs::GetInt(ThemeMgr::SP_THEME_ID_RANDOM, -1);
    EXPECT_NE(next, static_cast<int>(drawn));
    EXPECT_EQ(themes.GetActiveThemeID(), drawn);
    // Outside the random mode a win leaves the stored theme alone.
    themes.ChangeTheme(3);
    // Choice 3 put the manager in the fixed mode, so this second win must leave the random entry
    // exactly as the first win stored it.
    engine::FindObjectOfType<GameEventListener>()->On_Board_Complete();
    EXPECT_EQ(TavrinPrefs::GetInt(ThemeMgr::SP_THEME_ID_RANDOM, -1), next);
}

TEST_F(ThemesAndOptions, UnsetHighlightedDigitColoursFallBackToTheHighlightedColour) {
    ThemeMgr& themes = Open();
    // A copy, so that DEFAULT itself stays untouched while the colours are varied.
    Theme t = ThemeOf(ID::DEFAULT);
    const engine::Color highlighted{0.9f, 0.2f, 0.2f, 1.0f};
    const engine::Color own{0.1f, 0.6f, 0.1f, 1.0f};
    t.gridTextColorHighlighted = highlighted;
    struct Case {
        engine::Color readOnly, user, wantReadOnly, wantUser;
    };
    // The two colours fall back independently of each other. In the second case the read-only
    // colour is set and kept, while the unset user colour becomes the highlighted one.
    const Case cases[] = {
        {engine::Color::Clear(), engine::Color::Clear(), highlighted, highlighted},
        {own, engine::Color::Clear(), own, highlighted},
        {engine::Color::Clear(), own, highlighted, own},
        {own.WithAlpha(0.0f), own, highlighted, own},  // Alpha 0 counts as unset whatever the rest.
    };
    for (const Case& c : cases) {
        t.gridTextColorHighlightedReadOnly = c.readOnly;
        t.gridTextColorHighlightedUser = c.user;
        // The altered theme replaces SNOW in the list and is then chosen. Every case reuses SNOW,
        // so ChangeTheme has to apply a theme again even when its ID is already the active one.
        themes.themes[static_cast<std::size_t>(ID::SNOW)] = t;
        themes.ChangeTheme(static_cast<int>(ID::SNOW));
        EXPECT_EQ(GridThemeMgr::gridTextColorHighlightedReadOnly, c.wantReadOnly);
        EXPECT_EQ(GridThemeMgr::gridTextColorHighlightedUser, c.wantUser);
    }
}

TEST_F(ThemesAndOptions, TheSettingsButtonPausesAndThePanelPicksAThemeAndAKeypadLayout) {
    Open();
    // The panel must be hidden at first, or finding it shown after the press would prove nothing
    // about the button.
    ASSERT_FALSE(UiDriver::IsShown(kPanel));
    ASSERT_TRUE(UiDriver::Press("Canvas/SafeArea/SettingsButton"));
    app.Step(1);
    EXPECT_TRUE(UiDriver::IsShown(kPanel));
    EXPECT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::PAUSED);

    // The picker shows the map's theme chosen; picking DARK themes the board, the keypad and the picker.
    auto* themePicker = UiDriver::Find<ThemeSelectorMgr>(kThemeItems);
    ASSERT_NE(themePicker, nullptr);
    EXPECT_EQ(themePicker->ActiveItem(), 0);
    EXPECT_EQ(ItemColour(kThemeItems, 0), themePicker->colorActive);
    ASSERT_TRUE(PressItem(kThemeItems, "Theme_Dark"));
    EXPECT_EQ(ThemeMgr::Instance->GetActiveThemeID(), ID::DARK);
    EXPECT_EQ(ThemeMgr::Instance->GetActiveThemeMode(), Mode::FIXED);
    const Theme& dark = ThemeOf(ID::DARK);
    EXPECT_EQ(GridThemeMgr::gridBackgroundColor, dark.gridBackgroundColor);
    auto* anyKey = UiDriver::Find<Number_Button>("Canvas/SafeArea/Keypad_CLASSIC/Key5");
    EXPECT_EQ(anyKey->CurrentBackgroundColor(), dark.keypadBackgroundColor);
    // DARK has ID 6, so its item is 2 + 6 = 8. Item 0 must lose its highlight in the same step, as
    // one item at a time is marked.
    EXPECT_EQ(ItemColour(kThemeItems, 2 + static_cast<std::size_t>(ID::DARK)), themePicker->colorActive);
    EXPECT_EQ(ItemColour(kThemeItems, 0), themePicker->colorInactive);
    // The layout previews follow the theme's keypad colour.
    EXPECT_EQ(UiDriver::ReadColor(std::string(kKeypadItems) + "/Keypad_PRO/Preview"),
              dark.keypadBackgroundColor);

    // A keypad layout: stored, shown under the board, highlighted in the picker.
    auto* keypadPicker = UiDriver::Find<KeypadSelectorMgr>(kKeypadItems);
    ASSERT_TRUE(PressItem(kKeypadItems, "Keypad_PRO"));
    EXPECT_EQ(KeypadMgr::GetActiveKeypad(), KeypadMgr::KeypadID::PRO);
    EXPECT_TRUE(UiDriver::IsShown("Canvas/SafeArea/Keypad_PRO"));
    EXPECT_FALSE(UiDriver::IsShown("Canvas/SafeArea/Keypad_CLASSIC"));
    EXPECT_EQ(ItemColour(kKeypadItems, 3), keypadPicker->colorActive);
    EXPECT_EQ(ItemColour(kKeypadItems, 2), keypadPicker->colorInactive);

    // Closing the panel also ends the pause that the settings button began, so the game status
    // goes from PAUSED back to PLAYING.
    ASSERT_TRUE(UiDriver::Press(std::string(kBox) + "/CloseButton"));
    EXPECT_FALSE(UiDriver::IsShown(kPanel));
    EXPECT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::PLAYING);
}

TEST_F(ThemesAndOptions, TheSwitchesStoreTheirOptionsAndTheClockSwapsTheRecoveryButtons) {
    Open();
    ASSERT_TRUE(UiDriver::Press("Canvas/SafeArea/SettingsButton"));
    app.Step(1);
    // The opaque grid: off is stored as false, on is no entry at all.
    ASSERT_TRUE(PressSwitch("OpaqueGrid"));
    EXPECT_TRUE(Stored(BoardOptionsMgr::SP_OPAQUE_GRID));
    EXPECT_FALSE(BoardOptionsMgr::GetOpaqueGrid());
    EXPECT_FALSE(UiDriver::Find<ToggleHandler>(std::string(kBox) + "/OpaqueGrid/Switch")->IsOn());
    ASSERT_TRUE(PressSwitch("OpaqueGrid"));
    EXPECT_FALSE(Stored(BoardOptionsMgr::SP_OPAQUE_GRID));
    EXPECT_TRUE(UiDriver::Find<ToggleHandler>(std::string(kBox) + "/OpaqueGrid/Switch")->IsOn());

    // With a star lost, the clock's switch shows the clock and moves the recovery button to its other place.
    Lives::Instance()->Wrong_Number();
    for (const char* panel : {"Canvas/StarBackPanel", "Canvas/GameOverPanel"})
        engine::Object::Find(panel, true)->SetActive(false);
    app.Step(2);
    const char* vertical = "Canvas/SafeArea/StatusBar/BuyStar";
    const char* horizontal = "Canvas/SafeArea/StatusBar/BuyStarHorizontal";
    // The clock starts hidden, as its entry was deleted in SetUp. The recovery button is then in
    // its horizontal place, and exactly one of the two buttons shows before and after the switch.
    EXPECT_FALSE(UiDriver::IsShown("Canvas/SafeArea/StatusBar/Clock"));
    EXPECT_TRUE(UiDriver::IsShown(horizontal));
    EXPECT_FALSE(UiDriver::IsShown(vertical));
    ASSERT_TRUE(PressSwitch("Timer"));
    EXPECT_TRUE(TavrinPrefs::GetBool(BoardOptionsMgr::SP_TIMER, false));
    EXPECT_TRUE(UiDriver::IsShown("Canvas/SafeArea/StatusBar/Clock"));
    EXPECT_TRUE(UiDriver::IsShown(vertical));
    EXPECT_FALSE(UiDriver::IsShown(horizontal));

    // The digit counts reach the board's keypads and the previews alike.
    ASSERT_TRUE(PressSwitch("NumberUsage"));
    EXPECT_TRUE(BoardOptionsMgr::GetNumberUsage());
    EXPECT_NE(UiDriver::ReadText("Canvas/SafeArea/Keypad_CLASSIC/Key1/Usage"),
              std::optional<std::string>(""));
}

TEST_F(ThemesAndOptions, AGradientIsAssignedByPositionAndAnUnknownPositionChangesNothing) {
    Open();
    auto* setter = UiDriver::Find<Set_Gradient>("Canvas/Background");
    ASSERT_NE(setter, nullptr);
    auto* gradient = UiDriver::Find<engine::UiGradient>("Canvas/Background");
    // Kept as a copy: the gradient's keys change with the theme, and this value is needed again at
    // the end.
    const auto valley = gradient->Keys();
    ThemeMgr::Instance->ChangeTheme(static_cast<int>(ID::DARK));
    const auto dark = gradient->Keys();
    // The two gradients have to differ, or the checks below could not tell an ignored position
    // from an assigned one.
    EXPECT_NE(dark, valley);
    // One position past the end of the list and one before its start: both leave DARK's keys in
    // place.
    setter->Assign_Gradient(99);
    setter->Assign_Gradient(-1);
    EXPECT_EQ(gradient->Keys(), dark);
    // A valid position is the theme's ID. This also shows that the setter still works after the
    // two ignored calls.
    setter->Assign_Gradient(static_cast<int>(ID::VALLEY));
    EXPECT_EQ(gradient->Keys(), valley);
}

}  // namespace
