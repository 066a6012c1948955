// The achievement screens and unlock pop-ups, headless: unlocks through their owners queue pop-ups that
// follow one another with an avatar waiting behind them, the menu button's marks, the dialog's count and
// sections, and a row that opens the detail with its status line and counted percentage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DifficultyMgr.h"
#include "core/GameModeMgr.h"
#include "core/Tavrin.h"
#include "engine/Headless.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Resources.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiDriver.h"
#include "platform/Culture.h"
#include "progress/AchievementDetailPanel.h"
#include "progress/AchievementListItemMgr.h"
#include "progress/AchievementMgr.h"
#include "progress/AchievementMonitor.h"
#include "progress/AchievementsPanel.h"
#include "progress/Achievements_Button.h"
#include "progress/AvatarMonitor.h"
#include "progress/UserMgr.h"
#include "progress/UserStatsMgr.h"
#include "scenes/common/AchievementLayout.h"
#include "scenes/common/UnlockMonitorTemplates.h"
#include "scenes/main_menu/AchievementTemplates.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/fixtures/TestEnvironment.h"
#include "tests/progress/AchievementTestSupport.h"
#include "tests/progress/ProgressTestSupport.h"

namespace {

using engine::UiDriver;
using Mode = GameModeMgr::Mode;

constexpr const char* kContent = "AchievementsCanvas/AchievementsPanel/Card/Viewport/Content";
constexpr const char* kDetail = "AchievementDetailCanvas/AchievementDetailPanel";

// What the player sees: a win, every gem spent, ten map levels and ten stars.
void UnlockThroughTheOwners() {
    // Four achievements come out of these calls, ids 0, 6, 11 and 16 in this order. The highest
    // unlocked level is set to 11 because level 11 opens once ten levels are done.
    UserStatsMgr::NewWon(Mode::CLASSIC, DifficultyMgr::Difficulty::EASY);
    UserMgr::UseGems(UserMgr::GetGems());
    UserMgr::SetMaxLevelUnlocked(11);
    UserMgr::SetStars(Mode::MAP, 10);
}

// A live child's text: a header's own, a row's title.
std::string Label(engine::Object* child) {
    // The row component is tested first because section headers do not carry it. A row becomes its
    // id, such as "#12", and a header falls through to its own text, such as "Locked", so one list
    // of strings can check both order and grouping.
    if (auto* row = child->GetComponent<AchievementListItemMgr>())
        return "#" + std::to_string(row->achievementId);
    return child->GetComponent<engine::Text>()->GetText();
}

// Shared set-up for the tests below. SetUp fixes the server's day and registers the icons, while
// the menu is built by BuildMenu, which a test calls itself so that one of them can run with no
// pop-ups in the scene.
class AchievementScreens : public ::testing::Test {
  protected:
    void SetUp() override {
        Tavrin::SetServerTime(pexla_test::kFixedNowUtcMs);  // Today is 27 December 2026 on the server too.
        // The icons of the four unlocks below, in id order: a win, gems, map levels, stars.
        for (const char* icon : {"win", "gems", "map", "star"})
            icons.push_back(
                engine::Resources::RegisterSprite(std::string("Sprites/achievements/") + icon, 128, 128));
    }

    // The menu's part of the scene: the button, both dialogs and the pop-ups.
    void BuildMenu() {
        engine::UiNode canvas = engine::UiNode::Canvas(nullptr, "Menu");
        // The detail is built before the list panel because the panel is handed a pointer to it,
        // which its rows need to open the detail.
        detail = scenes::BuildAchievementDetailPanel();
        panel = scenes::BuildAchievementsPanel(detail);
        // What the menu does on a press with an account: the dialog, and the unseen mark cleared.
        button = scenes::BuildAchievementsButton(canvas, [this] {
            panel->GetObject()->SetActive(true);
            if (AchievementMgr::AreUnlockedNews()) {
                AchievementMgr::SetUnlockedNews(false);
                button->LoadUI();
            }
        });
        monitors = scenes::BuildUnlockMonitors();
        app.Step(1);
    }

    std::vector<std::string> ListShown() const {
        std::vector<std::string> shown;
        // Children marked destroyed can still be in the parent's list after a refill, so they are
        // skipped. Counting them would mix rows of the previous contents with the new ones.
        for (engine::Object* child : engine::Object::Find(kContent, true)->Children()) {
            if (!child->IsDestroyed())
                shown.push_back(Label(child));
        }
        return shown;
    }

    // Hides and shows the panel so that it fills its list again from the lists just loaded, then
    // runs a frame before the rows are read.
    void Reopen() {
        panel->GetObject()->SetActive(false);
        panel->GetObject()->SetActive(true);
        app.Step(1);
    }

    // Declared first, so it is constructed before the other members and destroyed after them, and
    // it already exists when SetUp sets the time and registers sprites.
    engine::Headless app;
    pexla_test::ReportLog log;
    std::vector<engine::Sprite> icons;
    // These pointers stay null until BuildMenu runs, so a test that skips it must not touch them.
    AchievementDetailPanel* detail = nullptr;
    AchievementsPanel* panel = nullptr;
    Achievements_Button* button = nullptr;
    scenes::UnlockMonitors monitors;
};

}  // namespace

TEST_F(AchievementScreens, PopUpsFollowOneAnotherInIdOrderWithTheAvatarWaitingBehind) {
    BuildMenu();
    const engine::Sprite cat = engine::Resources::RegisterSprite("Sprites/avatar/avatar01", 256, 256);
    // The avatar is raised before the achievements, so its later appearance proves that it waits
    // for them and is not just shown in order of arrival.
    Avatar::RaiseAvatarUnlocked(Avatar::ID::Cat);  // Unlocked in the same moment as the achievements.
    UnlockThroughTheOwners();
    // All four are queued but nothing is visible yet, because a pop-up is brought up by a frame
    // and none has run since the unlocks.
    ASSERT_EQ(monitors.achievements->unlockedList.size(), 4u);
    EXPECT_FALSE(UiDriver::IsShown("UnlockPopups/AchievementMonitor/AchievementUnlockedPanel"));

    // One round per unlock: a frame shows the next pop-up, its icon must match the id order of the
    // icons list, three more frames must not dismiss it, and Close makes room for the next round.
    for (const engine::Sprite& icon : icons) {
        app.Step(1);
        ASSERT_TRUE(UiDriver::IsShown("UnlockPopups/AchievementMonitor/AchievementUnlockedPanel"));
        EXPECT_EQ(monitors.achievements->achievementImage->GetSprite(), icon);
        EXPECT_FALSE(UiDriver::IsShown("UnlockPopups/AvatarMonitor/AvatarUnlockedPanel"));
        app.Step(3);  // Shown until the player closes it.
        EXPECT_TRUE(UiDriver::IsShown("UnlockPopups/AchievementMonitor/AchievementUnlockedPanel"));
        ASSERT_TRUE(UiDriver::Press("UnlockPopups/AchievementMonitor/AchievementUnlockedPanel/Card/Close"));
    }
    // With the fourth pop-up closed and the queue empty, the next frame lets the avatar through.
    app.Step(1);
    EXPECT_FALSE(UiDriver::IsShown("UnlockPopups/AchievementMonitor/AchievementUnlockedPanel"));
    EXPECT_TRUE(UiDriver::IsShown("UnlockPopups/AvatarMonitor/AvatarUnlockedPanel"));
    EXPECT_EQ(monitors.avatars->avatarImage->GetSprite(), cat);
    // Avatars have no name: no empty line under the picture, which sits midway between the title and the
    // card's foot (the achievement pop-up keeps its name line).
    EXPECT_TRUE(monitors.achievements->achievementName->GetObject()->ActiveSelf());
    EXPECT_FALSE(UiDriver::IsShown("UnlockPopups/AvatarMonitor/AvatarUnlockedPanel/Card/Name"));
    const auto rect = [](const char* name) {
        return UiDriver::Find<engine::RectTransform>(
                   std::string("UnlockPopups/AvatarMonitor/AvatarUnlockedPanel/Card") + name)
            ->WorldRect();
    };
    const engine::Rect card = rect(""), title = rect("/Title"), avatar = rect("/Avatar");
    // Here y grows upwards, so title.y is the title's lower edge and avatar.Max().y the picture's
    // upper edge. The difference is the gap between them.
    const float above = title.y - avatar.Max().y;
    const float below = avatar.y - card.y;
    EXPECT_GT(above, 0.0f);
    // The layout's margin is scaled by the card's drawn height over its layout height to bring it
    // into the same units as the rects. The gap above must equal the gap below less that margin:
    // with 60 below and a scaled margin of 20, above must be 40, give or take 1.
    EXPECT_NEAR(above, below - achievement_layout::kMargin * card.height / achievement_layout::kPopupHeight,
                1.0f);
    // The entry leaves the queue when its pop-up is shown, not when it is closed, so the queue is
    // empty while the avatar is still on screen.
    EXPECT_TRUE(monitors.avatars->unlockedList.empty());
}

TEST_F(AchievementScreens, AMonitorWithoutItsPopUpKeepsItsQueueAndShowsNothing) {
    // Asking for the instance creates a monitor when the scene has none, on an object of its own
    // that carries the monitor's name but has no pop-up attached.
    AchievementMonitor* monitor = AchievementMonitor::Instance();  // None in the scene: a bare one.
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->GetObject()->Name(), "AchievementMonitor");
    AvatarMonitor* avatars = AvatarMonitor::Instance();
    app.Step(1);
    UnlockThroughTheOwners();
    Avatar::RaiseAvatarUnlocked(Avatar::ID::Dog);
    app.Step(5);
    // Five frames have passed and the entries are still queued: without a pop-up to show them, a
    // monitor must neither drop them nor report an error.
    EXPECT_EQ(monitor->unlockedList.size(), 4u);
    EXPECT_EQ(avatars->unlockedList.size(), 1u);
    EXPECT_TRUE(log.errors.empty());
    EXPECT_EQ(AchievementMonitor::Instance(), monitor);

    // A second monitor gives way to the registered one.
    engine::Object* extra = engine::Object::Create("ExtraMonitor");
    // The duplicate is rejected while the component is being added, since its object is already
    // marked destroyed with no frame in between. The registered monitor and its queue stay in
    // place.
    extra->AddComponent<AchievementMonitor>();
    EXPECT_TRUE(extra->IsDestroyed());
    EXPECT_EQ(AchievementMonitor::Instance(), monitor);
}

TEST_F(AchievementScreens, TheButtonsMarksFollowTheAccountAndUnseenUnlocks) {
    BuildMenu();
    const char* noProfile = "Menu/AchievementsButton/NoProfile";
    const char* news = "Menu/AchievementsButton/News";
    EXPECT_TRUE(UiDriver::IsShown(noProfile));
    EXPECT_FALSE(UiDriver::IsShown(news));
    UnlockThroughTheOwners();
    // Signing in and unlocking do not redraw the button here, so the marks are checked after an
    // explicit LoadUI.
    UserMgr::SetUserGameID(42, std::string("Ana"));
    button->LoadUI();  // The menu's refresh on sign-in.
    EXPECT_FALSE(UiDriver::IsShown(noProfile));
    EXPECT_TRUE(UiDriver::IsShown(news));
    // No frame has run since the unlocks, so no pop-up covers the button yet and the press gets
    // through. A step before this line would bring up the first pop-up and block it.
    ASSERT_TRUE(UiDriver::Press("Menu/AchievementsButton"));
    EXPECT_FALSE(UiDriver::IsShown(news));
    EXPECT_FALSE(AchievementMgr::AreUnlockedNews());
    EXPECT_TRUE(UiDriver::IsShown("AchievementsCanvas/AchievementsPanel"));
}

TEST_F(AchievementScreens, TheDialogShowsTheCountAndItsSections) {
    BuildMenu();
    UnlockThroughTheOwners();
    // Pressed before any frame runs, for the same reason: the queued pop-ups would otherwise cover
    // the button.
    ASSERT_TRUE(UiDriver::Press("Menu/AchievementsButton"));
    app.Step(1);
    EXPECT_EQ(UiDriver::ReadText("AchievementsCanvas/AchievementsPanel/Card/Count"), "4/25");
    std::vector<std::string> expected = {"Suggested", "#12", "Unlocked", "#0", "#6", "#11", "#16", "Locked"};
    const auto pending = AchievementMgr::GetPendingList();
    // Starts at 1 because the first pending entry is the suggested one, listed at the top as "#12"
    // and not repeated under "Locked".
    for (std::size_t i = 1; i < pending->size(); ++i)
        expected.push_back("#" + std::to_string((*pending)[i].id));
    EXPECT_EQ(ListShown(), expected);

    struct Case {
        const char* what;
        std::string status;
        std::vector<std::string> start;  // The first entries shown.
        std::size_t count;
    };
    const std::string all = "1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1";
    // The counts include the headers. All unlocked: one header and 25 rows, 26. None unlocked: two
    // headers and 25 rows, 27. One locked: 24 unlocked rows, the suggested row and two headers,
    // 27, with no "Locked" section because the suggestion was the last locked entry. The status
    // "0" holds a single entry, and the ids beyond its end count as locked.
    const Case cases[] = {
        {"all unlocked", all, {"Unlocked", "#0", "#1"}, 26},
        {"none unlocked", "0", {"Suggested", "#0", "Locked"}, 27},
        {"one locked", all.substr(0, all.size() - 1) + "0", {"Suggested", "#24", "Unlocked", "#0"}, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pexla_test::LoadLists(c.status);
        Reopen();
        const std::vector<std::string> shown = ListShown();
        // Must stop the test when the list is too short, because the range built next would run
        // past the end of the vector.
        ASSERT_GE(shown.size(), c.start.size());
        EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + static_cast<long>(c.start.size())),
                  c.start);
        EXPECT_EQ(shown.size(), c.count);
        // The comparison on the right becomes 1 or 0, so the "Locked" header must appear once when
        // nothing is unlocked and not at all in the other two cases.
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "Locked"), std::string(c.what) == "none unlocked");
    }
}

TEST_F(AchievementScreens, RowsShowDatesProgressRarityAndTheHighlightOfToday) {
    BuildMenu();
    // Entries are placed by id. In the status list id 0 was unlocked on 27 December, id 1 on 1
    // December, and id 2 has a plain 1, unlocked with no known day. In the progress list thirteen
    // zeros come before the 42, which puts it on id 13.
    pexla_test::LoadLists("20261227|20261201|1|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0",
                          "0|0|0|0|0|0|0|0|0|0|0|0|0|42");
    panel->GetObject()->SetActive(true);
    app.Step(1);
    // Headers are left out, so rows[0] is the suggested row and rows[1] to rows[3] are the
    // unlocked ids 0 to 2. The pointers are good until the list is filled again.
    std::vector<AchievementListItemMgr*> rows;
    for (engine::Object* child : engine::Object::Find(kContent, true)->Children()) {
        if (auto* row = child->GetComponent<AchievementListItemMgr>())
            rows.push_back(row);
    }
    ASSERT_EQ(rows[0]->achievementId, 13);  // Suggested: 42 of 100 levels.
    EXPECT_EQ(rows[0]->incrementalText->GetText(), "42%");
    EXPECT_EQ(rows[0]->incrementalProgressBar->current, 42);
    // A locked row with progress shows the percentage icon and hides its date, the reverse of the
    // unlocked rows checked below.
    EXPECT_TRUE(rows[0]->iconIncremental->GetObject()->ActiveSelf());
    EXPECT_FALSE(rows[0]->date->GetObject()->ActiveSelf());
    EXPECT_EQ(rows[0]->rarityDescription->GetText(), "Rare");
    EXPECT_EQ(rows[0]->rarityIconImage->GetColor(),
              AchievementMgr::GetRarityColor(AchievementMgr::AchievementRarity::RARE));

    const auto& culture = platform::Culture::Current();
    struct Case {
        std::size_t row;
        int id;
        bool highlighted;
        std::string date;
    };
    // The expected dates go through the current culture's own short format, so the test does not
    // depend on the machine's regional settings. Id 0 alone is highlighted, because its day equals
    // the fixed day of the fixture.
    const Case cases[] = {
        {1, 0, true, culture.FormatDate(platform::CivilTime{2026, 12, 27, 0, 0}.ToUnixMs(), "d")},
        {2, 1, false, culture.FormatDate(platform::CivilTime{2026, 12, 1, 0, 0}.ToUnixMs(), "d")},
        {3, 2, false, ""},  // A status that is no day.
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        AchievementListItemMgr* row = rows[c.row];
        EXPECT_EQ(row->achievementId, c.id);
        EXPECT_EQ(row->background->GetObject()->ActiveSelf(), c.highlighted);
        EXPECT_EQ(row->date->GetText(), c.date);
        EXPECT_TRUE(row->iconFinishedImage->GetObject()->ActiveSelf());
        EXPECT_FALSE(row->iconIncremental->GetObject()->ActiveSelf());
    }
    EXPECT_EQ(rows[1]->iconFinishedImage->GetSprite(), icons[0]);

    // Pressing shows the row's highlight, releasing hides it, and so does closing the dialog.
    rows[0]->OnPointerDown();
    EXPECT_TRUE(rows[0]->rowSelectionImage->GetObject()->ActiveSelf());
    rows[0]->OnPointerUp();
    EXPECT_FALSE(rows[0]->rowSelectionImage->GetObject()->ActiveSelf());
    rows[0]->OnPointerDown();
    // The panel is hidden while the row is still held down, so no release reaches it. Hiding has
    // to clear the highlight itself, or the row would still be marked on the next opening.
    panel->GetObject()->SetActive(false);
    EXPECT_FALSE(rows[0]->rowSelectionImage->GetObject()->ActiveSelf());
}

TEST_F(AchievementScreens, ARowOpensTheDetailAndItsPercentageCountsUpToTheBar) {
    BuildMenu();
    UnlockThroughTheOwners();
    // The unlock pop-ups cover the menu until each is closed.
    const char* popup = "UnlockPopups/AchievementMonitor/AchievementUnlockedPanel";
    // The press on the menu button must fail in each round while a pop-up lies over it, and
    // closing that pop-up lets the following frame show the next one.
    for (int shown = 0; shown < 4; ++shown) {
        app.Step(1);
        ASSERT_FALSE(UiDriver::Press("Menu/AchievementsButton"));
        ASSERT_TRUE(UiDriver::Press(std::string(popup) + "/Card/Close"));
    }
    app.Step(1);
    EXPECT_FALSE(UiDriver::IsShown(popup));
    ASSERT_TRUE(UiDriver::Press("Menu/AchievementsButton"));
    app.Step(1);
    // All rows share this object name, and the lookup takes the first, which is the suggested row
    // at the top. The id checked below confirms it.
    ASSERT_TRUE(UiDriver::Press(std::string(kContent) + "/AchievementListItem"))  // The suggested row.
        << UiDriver::LastFailure();
    ASSERT_TRUE(UiDriver::IsShown(kDetail));
    EXPECT_EQ(detail->achievementId, 12);
    EXPECT_EQ(detail->TitleText->GetText(), "Explorer");
    EXPECT_EQ(detail->StatusText->GetText(), "A good start.");  // 10 of 50 levels: 20 %.
    EXPECT_EQ(detail->RarityText->GetText(), "Uncommon");
    EXPECT_TRUE(detail->IconIncremental->GetObject()->ActiveSelf());
    EXPECT_FALSE(detail->IconFinished->GetObject()->ActiveSelf());

    // The number counts from 0 and the bar follows it, reaching 20 % after about a second.
    std::vector<int> bar;
    for (int frame = 0; frame < 90; ++frame) {
        // The value is recorded before the step, so the first sample is from before the counting
        // frames and must be below 20. The sorted check allows repeated values but fails if the
        // bar ever moves back.
        bar.push_back(detail->IconIncrementalPB->current);
        app.Step(1);
    }
    EXPECT_LT(bar.front(), 20);
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
    EXPECT_EQ(detail->IconIncrementalPB->current, 20);
    // The same 20 % is read in four places, the bar, the counter, the printed text and the fill
    // amount, where it is 20 / 100 = 0.2, so none can lag behind the others.
    EXPECT_EQ(detail->incrementalPercentageNC->Value(), 20);
    EXPECT_EQ(UiDriver::ReadText(std::string(kDetail) + "/Card/IconIncremental/Percentage"), "20%");
    EXPECT_NEAR(*UiDriver::ReadFillAmount(std::string(kDetail) + "/Card/IconIncremental/Progress/Fill"), 0.2f,
                1e-6f);

    ASSERT_TRUE(UiDriver::Press(std::string(kDetail) + "/Card/Close"));
    EXPECT_FALSE(UiDriver::IsShown(kDetail));
}

TEST_F(AchievementScreens, TheStatusLineByIdAndProgress) {
    BuildMenu();
    pexla_test::LoadLists("20261215", "0|0|0|0|0|0|0|14|0|0|0|0|0|66|0|0|0|0|0|0|0|0|0|0|0");
    struct Case {
        int id;
        std::string steps13;
        std::string line;
    };
    const std::string obtained =
        "Obtained on " +
        platform::Culture::Current().FormatDate(platform::CivilTime{2026, 12, 15, 0, 0}.ToUnixMs(), "d");
    // Id 13 has a goal of 100, so its steps equal its percentage: 66 and 67 sit on either side of
    // one change of wording, 0 and 1 on either side of another. For the other ids the steps of id
    // 13 stay at 66 and the line depends on the id, on being unlocked (id 0) or on having no
    // progress to count (id 21).
    const Case cases[] = {
        {13, "66", "You're on track."},
        {13, "67", "Nearly there."},
        {13, "0", "Ready to begin."},
        {13, "1", "A good start."},
        {7, "66", "Every gem counts."},
        {8, "66", "Every gem counts."},
        {6, "66", "A master invests."},
        {19, "66", "Stay consistent."},
        {22, "66", "Your first event awaits."},
        {0, "66", obtained},
        {21, "66", ""},  // Not incremental.
    };
    detail->GetObject()->SetActive(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The lists are loaded before the id is set, because setting the id draws the status line
        // from what is loaded at that moment.
        pexla_test::LoadLists("20261215", "0|0|0|0|0|0|0|14|0|0|0|0|0|" + c.steps13);
        detail->SetAchievementId(c.id);
        EXPECT_EQ(detail->StatusText->GetText(), c.line);
    }
    // Kept between openings, redrawn when shown again.
    detail->GetObject()->SetActive(false);
    // The last entry belongs to id 24, now unlocked. The panel still holds id 21 from the final
    // case above, and showing it again must keep that id and its empty line.
    pexla_test::LoadLists("20261215|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|20261220");
    detail->GetObject()->SetActive(true);
    EXPECT_EQ(detail->achievementId, 21);
    EXPECT_EQ(detail->StatusText->GetText(), "");
    detail->SetAchievementId(24);
    // An unlocked achievement shows the finished icon in place of the unfinished one, so exactly
    // one of these two is active.
    EXPECT_TRUE(detail->IconFinished->GetObject()->ActiveSelf());
    EXPECT_FALSE(detail->IconUnfinished->GetObject()->ActiveSelf());
}
