// The four keypad arrangements on the board screen and in a small preview, and the status bar's six
// recovery buttons: which show for the clock option and the ways back offered, that they fit beside the
// stars and gems, and a free star taken from the bar.
#include <string>
#include <vector>

#include "board/BoardOptionsMgr.h"
#include "board/Hint_Button.h"
#include "board/KeypadKeys.h"
#include "board/KeypadMgr.h"
#include "board/ThemeMgr.h"
#include "board/WatchAd_Button.h"
#include "board/YozAssistMgr.h"
#include "core/TavrinPrefs.h"
#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"
#include "scenes/gameplay/GameplayLayout.h"
#include "scenes/gameplay/GameplayTemplates.h"
#include "tests/board/BoardTestSupport.h"

namespace {

using pexla_test::BoardFixture;
using Mode = GameModeMgr::Mode;
using Difficulty = DifficultyMgr::Difficulty;
using engine::Rect;
using engine::UiDriver;
using KeypadID = KeypadMgr::KeypadID;

constexpr const char* kBar = "Canvas/SafeArea/StatusBar/";

Rect RectOf(engine::Object* o) {
    return o->GetComponent<engine::RectTransform>()->WorldRect();
}
Rect RectAt(const std::string& path) {
    return UiDriver::Find<engine::RectTransform>(path)->WorldRect();
}
// Overlap by more than a rounding pixel.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x + a.width > b.x + 0.5f && b.x + b.width > a.x + 0.5f && a.y + a.height > b.y + 0.5f &&
           b.y + b.height > a.y + 0.5f;
}
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}
// Screen pixels per reference unit.
float Scale() {
    return static_cast<float>(engine::Screen::Width()) / 1080.0f;
}

// The keypad's contract and a sound arrangement: digits 1 to 9 first, thirteen keys or more with the hint
// key thirteenth, every key inside the keypad and clear of the others, and (minSide > 0) big enough to tap.
void ExpectSoundKeypad(engine::Object* keypad, const std::string& what, float minSide) {
    auto* mgr = keypad->GetComponent<KeypadMgr>();
    ASSERT_NE(mgr, nullptr) << what;
    const auto& keys = mgr->keypadKeys;
    ASSERT_GE(keys.size(), 13u) << what;
    for (int d = 1; d <= 9; ++d) {
        Number_Button* digit = KeypadMgr::GetNumberButton(keys[static_cast<std::size_t>(d - 1)].Get());
        ASSERT_NE(digit, nullptr) << what << " key " << d;
        EXPECT_EQ(digit->value, d) << what;
    }
    EXPECT_NE(KeypadMgr::GetHintButton(keys[12].Get()), nullptr) << what;
    const Rect pad = RectOf(keypad);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Rect r = RectOf(keys[i].Get());
        EXPECT_TRUE(Inside(r, pad)) << what << " " << keys[i]->Name();
        if (minSide > 0.0f) {
            EXPECT_GE(r.width, minSide * Scale() - 0.5f) << what << " " << keys[i]->Name();
            EXPECT_GE(r.height, minSide * Scale() - 0.5f) << what << " " << keys[i]->Name();
        }
        for (std::size_t j = i + 1; j < keys.size(); ++j)
            EXPECT_FALSE(Overlap(r, RectOf(keys[j].Get())))
                << what << " " << keys[i]->Name() << " and " << keys[j]->Name();
    }
}

struct KeypadLayouts : BoardFixture {
    BoardOptionsMgr* options = nullptr;

    void SetUp() override {
        BoardFixture::SetUp();
        for (const char* key : {KeypadMgr::SP_LAYOUT, BoardOptionsMgr::SP_TIMER})
            TavrinPrefs::DeleteKey(key);
        TavrinPrefs::Save();
        YozAssistMgr::Instance().ClearAll();
    }
    Grid_Layout* Open() {
        StartLevel(Mode::MAP, Difficulty::NORMAL, 334);
        Grid_Layout* grid = OpenBoard();
        options = engine::FindObjectOfType<BoardOptionsMgr>();
        return grid;
    }
    void Show(KeypadID id) {
        KeypadMgr::SetActiveKeypad(static_cast<int>(id));
        options->LoadActiveKeypad();
        app.Step(1);
    }
};

TEST_F(KeypadLayouts, EachArrangementKeepsItsKeysApartClearOfTheBoardAndTheOfferAndPlaysADigit) {
    Grid_Layout* grid = Open();
    ASSERT_NE(grid, nullptr);
    const Rect board = RectAt(pexla_test::kSquarePath);
    const Rect offer = RectAt("Canvas/SafeArea/AutoComplete/Panel");
    int cell = EmptyCell();
    for (KeypadID id : {KeypadID::RETRO, KeypadID::LEGACY, KeypadID::CLASSIC, KeypadID::PRO}) {
        const std::string name = "Keypad_" + std::string(KeypadMgr::KeypadIDName(id));
        SCOPED_TRACE(name);
        Show(id);
        const std::string path = "Canvas/SafeArea/" + name;
        ASSERT_TRUE(UiDriver::IsShown(path));
        engine::Object* keypad = engine::Object::Find(path);
        ExpectSoundKeypad(keypad, name, gameplay_layout::kMinKeySide);
        for (const auto& key : keypad->GetComponent<KeypadMgr>()->keypadKeys) {
            EXPECT_FALSE(Overlap(RectOf(key.Get()), board)) << key->Name();
            EXPECT_FALSE(Overlap(RectOf(key.Get()), offer)) << key->Name();
        }
        // The shown keypad's digit key fills the selected cell.
        ASSERT_TRUE(PressCell(cell));
        ASSERT_TRUE(UiDriver::Press(path + "/Key" + std::to_string(Right(cell)))) << UiDriver::LastFailure();
        EXPECT_EQ(grid->Cell(cell)->Get_Cell_Number(), Right(cell));
        cell = EmptyCell(cell + 1);
    }
}

TEST_F(KeypadLayouts, APreviewKeepsEachArrangementInsideItsOwnSmallRectangle) {
    ASSERT_NE(Open(), nullptr);
    engine::UiNode canvas = engine::UiNode::Canvas(nullptr, "PreviewCanvas");
    for (int layout = 0; layout <= static_cast<int>(KeypadID::PRO); ++layout) {
        engine::UiNode frame = canvas.Child("Preview" + std::to_string(layout));
        frame.Anchor({0.0f, 0.0f})
            .At(200.0f, 150.0f + 130.0f * static_cast<float>(layout))
            .Size(270.0f, 105.0f);
        engine::Object* keypad = gameplay_templates::BuildKeypad(frame.Get(), layout, nullptr, nullptr, true);
        keypad->GetComponent<engine::RectTransform>()->SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
        app.Step(1);
        ASSERT_TRUE(keypad->GetComponent<KeypadMgr>()->demoMode);
        ExpectSoundKeypad(keypad, "preview " + std::to_string(layout), 0.0f);
        EXPECT_TRUE(Inside(RectOf(keypad), RectOf(frame.Get())));
    }
}

// Which of the six buttons show: the vertical set with the clock, the horizontal without; buy and free
// always offered in a map level, the ad never without an ad provider; none at full lives.
struct RecoveryCase {
    int lives;
    bool clock;
    std::vector<std::string> shown;
};

TEST_F(KeypadLayouts, TheRecoveryButtonsFollowTheClockAndTheWaysOfferedAndFitBesideStarsAndGems) {
    ASSERT_NE(Open(), nullptr);
    const std::vector<std::string> all = {"BuyStar",           "FreeStar",           "WatchAd",
                                          "BuyStarHorizontal", "FreeStarHorizontal", "WatchAdHorizontal"};
    const RecoveryCase cases[] = {
        {2, false, {"BuyStarHorizontal", "FreeStarHorizontal"}},
        {2, true, {"BuyStar", "FreeStar"}},  // Switching the clock swaps the sets on the next frame.
        {1, false, {"BuyStarHorizontal", "FreeStarHorizontal"}},
        {3, false, {}},
    };
    for (const RecoveryCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.lives) + (c.clock ? " lives, clock" : " lives, no clock"));
        if (BoardOptionsMgr::IsTimerVisible() != c.clock)
            options->ChangeTimer();
        Lives::Instance()->lives = c.lives;
        Lives::Instance()->UpdateLives();
        app.Step(2);
        std::vector<Rect> shown;
        for (const std::string& button : all) {
            const bool expected = std::find(c.shown.begin(), c.shown.end(), button) != c.shown.end();
            EXPECT_EQ(UiDriver::IsShown(kBar + button), expected) << button;
            if (expected)
                shown.push_back(RectAt(kBar + button));
        }
        // Each shown button lies in the bar, clear of the others, the stars, the gems and the clock.
        std::vector<Rect> fixed = {RectAt(std::string(kBar) + "Gems"),
                                   RectAt(std::string(kBar) + "GemsIcon")};
        for (const char* star : {"Star1", "Star2", "Star3"})
            fixed.push_back(RectAt(kBar + std::string(star)));
        if (c.clock) {
            fixed.push_back(RectAt(std::string(kBar) + "Clock"));
            EXPECT_FALSE(Overlap(fixed.front(), fixed.back()));  // The gem balance clear of the clock.
        }
        const Rect bar = RectAt("Canvas/SafeArea/StatusBar");
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(Inside(shown[i], bar)) << i;
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(Overlap(shown[i], shown[j])) << i << " " << j;
            for (const Rect& other : fixed)
                EXPECT_FALSE(Overlap(shown[i], other)) << i;
        }
    }
}

TEST_F(KeypadLayouts, AFreeStarFromTheStatusBarThenItsCountdownAndAnAdThatCannotComeLeavesTheBoardPlaying) {
    ASSERT_NE(Open(), nullptr);
    Lives::Instance()->lives = 2;
    Lives::Instance()->UpdateLives();
    app.Step(2);
    const std::string free = std::string(kBar) + "FreeStarHorizontal";
    ASSERT_TRUE(UiDriver::IsShown(free));
    EXPECT_EQ(UiDriver::ReadText(free + "/Label"), "Free");
    ASSERT_TRUE(UiDriver::Press("Canvas/StarBackPanel/Box/Close"));
    ASSERT_TRUE(UiDriver::Press(free)) << UiDriver::LastFailure();
    app.Step(2);
    EXPECT_EQ(Lives::Instance()->GetLives(), 3);
    EXPECT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::PLAYING);
    EXPECT_FALSE(UiDriver::IsShown(free));  // Full lives hide every recovery button.

    // The next star lost: the button counts down the cooldown and refuses a press.
    Lives::Instance()->lives = 2;
    Lives::Instance()->UpdateLives();
    app.Step(2);
    ASSERT_TRUE(UiDriver::IsShown(free));
    EXPECT_EQ(UiDriver::ReadText(free + "/Label"), "00:30");
    EXPECT_FALSE(UiDriver::IsInteractable(free));
    UiDriver::Find<FreeStar_Button>(free)->OnClick();
    EXPECT_EQ(Lives::Instance()->GetLives(), 2);

    // Its label follows the theme's free accent.
    Theme theme = ThemeMgr::activeTheme;
    theme.keypadFreeAccentColor = {0.9f, 0.1f, 0.5f, 1.0f};
    ASSERT_NE(ThemeMgr::Instance, nullptr);
    ThemeMgr::Instance->themes[static_cast<std::size_t>(ThemeMgr::ThemeID::DARK)] = theme;
    ThemeMgr::Instance->ChangeTheme(static_cast<int>(ThemeMgr::ThemeID::DARK));
    EXPECT_EQ(UiDriver::ReadColor(free + "/Label"), theme.keypadFreeAccentColor);

    // Without an ad provider the ad buttons stay hidden, and a press on one grants nothing and does not
    // leave the board paused.
    auto* ad = UiDriver::Find<WatchAd_Button>(std::string(kBar) + "WatchAdHorizontal");
    ASSERT_NE(ad, nullptr);
    EXPECT_FALSE(UiDriver::IsShown(std::string(kBar) + "WatchAdHorizontal"));
    ad->OnClick();
    app.Step(2);
    EXPECT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::PLAYING);
    EXPECT_EQ(Lives::Instance()->GetLives(), 2);
    EXPECT_FALSE(ad->IsPending());
}

}  // namespace
