// The main menu's statistics button, weekly report and profile dialog driven headless through the menu
// scene: the report of a week that just ended, the local player's card with its pop-ups and badge detail,
// and another player's card while it loads and once the server's record is in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "challenges/UserDCMgr.h"
#include "core/MyScenes.h"
#include "core/TavrinPrefs.h"
#include "core/UserData.h"
#include "engine/Headless.h"
#include "engine/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Resources.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiDriver.h"
#include "platform/Culture.h"
#include "progress/AchievementMgr.h"
#include "progress/AvatarLoader.h"
#include "progress/BadgeMgr.h"
#include "progress/ProfilePanel.h"
#include "progress/RadarChart.h"
#include "progress/Rank.h"
#include "progress/UserMgr.h"
#include "progress/UserStatsMgr.h"
#include "progress/WeeklyReportPanel.h"
#include "shell/MainScene.h"
#include "shell/TutorialExperiment.h"
#include "tests/progress/ProgressTestSupport.h"
#include "widgets/RichText.h"

namespace {

using engine::UiDriver;
using Week = UserStatsMgr::StatsHistoryDataIndex;

// Roots of the two dialogs. The profile's pop-ups lie beside its card, so they are addressed from
// kProfile, while what is on the card itself is addressed from kCard.
constexpr const char* kReport = "Dialogs/WeeklyReportPanel/Dialog/";
constexpr const char* kProfile = "Dialogs/ProfilePanel/";
constexpr const char* kCard = "Dialogs/ProfilePanel/Dialog/";

std::string At(const char* root, const std::string& path) {
    return std::string(root) + path;
}

// Sets up culture, pictures and clock in the constructor, before any scene is loaded. The stored
// records differ from test to test, so each test writes its own before it calls OpenMenu.
struct ProfileScreens : ::testing::Test {
    engine::Headless app;
    std::vector<engine::Sprite> avatars;

    ProfileScreens() {
        platform::Culture::SetCurrent("en-US");
        // The sprites are kept in the order of their IDs, so avatars[0] is the picture of avatar
        // 0.
        for (int id = 0; id < Avatar::COUNT; ++id)
            avatars.push_back(engine::Resources::RegisterSprite(Avatar::GetAvatarResourcePath(id), 128, 128));
        // The rank pictures carry two digits, from rank_01 to rank_10, so the zero is added below
        // 10.
        for (int index = 1; index <= 10; ++index)
            engine::Resources::RegisterSprite(
                "Sprites/ranks/rank_" + std::string(index < 10 ? "0" : "") + std::to_string(index), 256, 256);
        // The years badge has one picture for each of five years; the badges 2 to 6 below have a
        // single one each.
        for (int years = 1; years <= 5; ++years)
            engine::Resources::RegisterSprite("Sprites/badges/badge_01_" + std::to_string(years), 128, 128);
        for (int id = 2; id <= 6; ++id)
            engine::Resources::RegisterSprite("Sprites/badges/badge_0" + std::to_string(id), 128, 128);
        TavrinPrefs::SetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, "control",
                               true);        // No tutorial prompt.
        pexla_test::SetNowUtc(2026, 12, 2);  // Wednesday; the week began on Monday 30 November.
    }

    // Three finished weeks (the oldest empty) and the week in progress.
    static void StoreWeeks() {
        // The second field is the Monday on which the week began. It has to match the clock set in
        // the constructor for this to be the week in progress.
        TavrinPrefs::SetString(UserStatsMgr::SP_STATS_CURRENT, "1|20261130|4|3|4|2|7196", true);
        TavrinPrefs::SetInt(UserStatsMgr::SP_STATS_CURRENT_DAY, 20261202, true);
        // The weeks are separated by single backslashes and run from the oldest to the latest. The
        // default week comes first and becomes the empty Week1; those of 16 and 23 November become
        // Week2 and Week3.
        TavrinPrefs::SetString(UserStatsMgr::SP_STATS_HISTORY,
                               std::string("1\\") + UserStatsMgr::STATS_WEEK_DEFAULT +
                                   "\\1|20261116|10|31|50|7|6000\\1|20261123|10|6|20|3|5999",
                               true);
    }

    // Waits for the menu's MainScene to have started and not merely to exist, so the buttons are
    // ready to be pressed.
    void OpenMenu() {
        engine::SceneManager::LoadScene(static_cast<int>(MyScenes::MAIN_MENU));
        ASSERT_TRUE(app.StepUntil(
            [] {
                // The object cannot be found until the scene has loaded, so a null pointer means
                // that it is still waiting.
                const MainScene* menu = engine::FindObjectOfType<MainScene>();
                return menu != nullptr && menu->HasStarted();
            },
            600));
        app.Step(2);
    }
    // Each press is followed by one step, so callers can check its effect at once. The ASSERT ends
    // this helper and not the test.
    void Press(const std::string& path) {
        ASSERT_TRUE(UiDriver::Press(path)) << path << ": " << UiDriver::LastFailure();
        app.Step(1);
    }
    std::string Read(const std::string& path) { return UiDriver::ReadText(path).value_or("<none>"); }
    void CountUp() { app.StepSeconds(1.2); }  // Longer than an animated number's count.
    // Finds the panel even while it is closed, which lets a test hand it data before opening it.
    static ProfilePanel* Profile() { return UiDriver::Find<ProfilePanel>("Dialogs/ProfilePanel"); }
};

}  // namespace

// With a report waiting, the statistics button leads to the report; once it has been seen, the
// same button leads to the profile. In between, the test walks through the weeks and the
// explanation laid over the chart.
TEST_F(ProfileScreens, StatisticsButtonOpensTheWaitingReportOnTheWeekJustEnded) {
    StoreWeeks();
    UserStatsMgr::SetNewReportAvailable();
    OpenMenu();
    ASSERT_TRUE(UiDriver::IsShown("Canvas/StatsButton/NewsImage"));

    Press("Canvas/StatsButton");
    ASSERT_TRUE(UiDriver::IsShown("Dialogs/WeeklyReportPanel"));
    EXPECT_FALSE(UiDriver::IsShown("Canvas/StatsButton/NewsImage"));
    EXPECT_FALSE(UserStatsMgr::IsNewReportAvailable()) << "seen once the dialog started";
    // The dialog opens on the last finished week, not on the one in progress.
    EXPECT_EQ(Read(At(kReport, "Dates")), "11/23/2026 - 11/29/2026");
    // The score counts up to its value, so it is read only after the animation has had time to
    // end.
    CountUp();
    EXPECT_EQ(Read(At(kReport, "Score")), "309");  // 80 + 100 + 47 + 40 + 42.
    auto* chart = UiDriver::Find<RadarChart>(At(kReport, "ChartArea/Chart"));
    ASSERT_NE(chart, nullptr);
    // The targets are the five parts of the score divided by 100: 80 points give 0.8 and 47 give
    // 0.47. Together they make 3.09, which matches the score of 309.
    EXPECT_EQ(chart->TargetValues(), (std::vector<float>{0.8f, 1.0f, 0.47f, 0.4f, 0.42f}));
    EXPECT_EQ(chart->CurrentValues(), chart->TargetValues()) << "grown from 0";
    EXPECT_FALSE(chart->GetComponent<engine::UiMesh>()->IsEmpty());
    EXPECT_FALSE(UiDriver::IsInteractable(At(kReport, "Weeks/Week1"))) << "an empty week";
    EXPECT_TRUE(UiDriver::IsInteractable(At(kReport, "Weeks/Week2")));
    EXPECT_TRUE(UiDriver::IsInteractable(At(kReport, "Weeks/Week3")));
    EXPECT_FALSE(UiDriver::IsShown(At(kReport, "Tip"))) << "past weeks get no tip";

    // The explanation fades the chart out and back.
    auto* fade = chart->GetComponent<engine::CanvasGroup>();
    // The same button opens and closes the explanation. The chart stays in place under it and is
    // hidden by its alpha alone, so the alpha has to return to 1.
    Press(At(kReport, "InfoButton"));
    EXPECT_TRUE(UiDriver::IsShown(At(kReport, "ChartArea/Info")));
    EXPECT_FLOAT_EQ(fade->Alpha(), 0.0f);
    Press(At(kReport, "InfoButton"));
    EXPECT_FALSE(UiDriver::IsShown(At(kReport, "ChartArea/Info")));
    EXPECT_FLOAT_EQ(fade->Alpha(), 1.0f);

    // A week button under the explanation closes it and shows its week.
    Press(At(kReport, "InfoButton"));
    // Switching weeks must also undo the fade; otherwise the new week's chart would stay
    // invisible.
    Press(At(kReport, "Weeks/Week2"));
    EXPECT_FALSE(UiDriver::IsShown(At(kReport, "ChartArea/Info")));
    EXPECT_FLOAT_EQ(fade->Alpha(), 1.0f);
    EXPECT_EQ(Read(At(kReport, "Dates")), "11/16/2026 - 11/22/2026");
    CountUp();
    EXPECT_EQ(Read(At(kReport, "Score")), "327");
    EXPECT_FALSE(UiDriver::IsShown(At(kReport, "Tip")));

    // The week in progress is the one that carries a tip. Its dates are those of the full week, up
    // to a Sunday that is still to come.
    Press(At(kReport, "Weeks/CurrentWeek"));
    EXPECT_EQ(Read(At(kReport, "Dates")), "11/30/2026 - 12/6/2026");
    ASSERT_TRUE(UiDriver::IsShown(At(kReport, "Tip")));
    // rfind with position 0 tests whether the text begins with the heading. The tip after it is
    // left open.
    EXPECT_EQ(Read(At(kReport, "Tip")).rfind("<b>This week\u2019s tip \u279c</b> ", 0), 0u);
    CountUp();
    EXPECT_EQ(Read(At(kReport, "Score")), "265");

    Press(At(kReport, "CloseButton"));
    EXPECT_FALSE(UiDriver::IsShown("Dialogs/WeeklyReportPanel"));
    EXPECT_EQ(WeeklyReportPanel::GetStatsHistoryDataIndex(), Week::CURRENT_WEEK);

    // No report waits now: the button opens the profile.
    Press("Canvas/StatsButton");
    EXPECT_FALSE(UiDriver::IsShown("Dialogs/WeeklyReportPanel"));
    EXPECT_TRUE(UiDriver::IsShown("Dialogs/ProfilePanel"));
}

// Fills each local record with values that give a different total per counter, so that a counter
// wired to the wrong record is noticed. Then it opens the pop-ups one over another and closes them
// again.
TEST_F(ProfileScreens, LocalProfileShowsTheRecordAndItsPopupsCloseInOrder) {
    StoreWeeks();
    TavrinPrefs::SetString(UserMgr::SP_PROFILE_DESCRIPTOR, "<color=red>Ann</color>", true);
    // Three of the rank's 24 levels make 3 / 24 = 0.125, the value expected of the progress bar
    // below.
    TavrinPrefs::SetInt(UserMgr::SP_MAX_LEVEL_UNLOCKED, 13, true);   // Amateur, 3 of 24 levels on.
    TavrinPrefs::SetInt(UserMgr::SP_CREATION_DATE, 20231115, true);  // Three years played.
    // The three modes add up to 30 + 1200 + 7 = 1237 stars, shown as "1,237".
    UserMgr::SetStars(GameModeMgr::Mode::MAP, 30);
    UserMgr::SetStars(GameModeMgr::Mode::CLASSIC, 1200);
    UserMgr::SetStars(GameModeMgr::Mode::DAILY_CHALLENGE, 7);
    // The won counter adds the completed events to the three modes: 11 + 400 + 3 + 2 = 416.
    TavrinPrefs::SetInt(UserStatsMgr::SP_WON_MAP, 11, true);
    TavrinPrefs::SetInt(UserStatsMgr::SP_WON_CLASSIC, 400, true);
    TavrinPrefs::SetInt(UserStatsMgr::SP_WON_DAILY_CHALLENGE, 3, true);
    TavrinPrefs::SetInt(UserStatsMgr::SP_WON_EVENTS_COMPLETED, 2, true);
    // Trophies of all three metals are counted alike: 2 + 1 + 4 = 7.
    TavrinPrefs::SetInt(UserDCMgr::SP_DC_TROPHIES_GOLD, 2, true);
    TavrinPrefs::SetInt(UserDCMgr::SP_DC_TROPHIES_SILVER, 1, true);
    TavrinPrefs::SetInt(UserDCMgr::SP_DC_TROPHIES_BRONZE, 4, true);
    // Love (5 levels): gold at 15 stars, silver at 10; the local copy raises 2025 to gold. Birthday (5):
    // bronze, and a damaged negative entry that earns nothing. Id 0 is skipped.
    UserData::SaveData(
        R"({"4":[{"Year":2024,"Stars":15},{"Year":2025,"Stars":10}],)"
        R"("24":[{"Year":2025,"Stars":5},{"Year":2026,"Stars":-3}],"0":[{"Year":2025,"Stars":99}]})",
        UserData::RowData::EVENT_HISTORY_CLOUD, true);
    // The better result for a year wins: the cloud has 10 stars for 2025 and this copy has 15, so
    // silver becomes gold. The medals are then two gold, no silver and one bronze, 3 in all.
    UserData::SaveData(R"({"4":[{"Year":2025,"Stars":15}]})", UserData::RowData::EVENT_HISTORY_LOCAL, true);
    // The third value is the highest and becomes the card's high score. The -5 checks that a
    // negative score is shown as 0.
    TavrinPrefs::SetString(UserMgr::SP_USER_MAX_SCORE, "900|0|12500|-5|0", true);
    OpenMenu();

    Press("Canvas/StatsButton");
    ASSERT_TRUE(UiDriver::IsShown("Dialogs/ProfilePanel"));
    EXPECT_FALSE(UiDriver::IsShown(At(kCard, "Loading")));
    EXPECT_FALSE(UiDriver::IsShown(At(kCard, "StatsNotAvailable")));
    // The card has two name labels. Both are filled, but for the local player the plain one stays
    // hidden in favour of the framed one.
    EXPECT_FALSE(UiDriver::IsShown(At(kCard, "Name")));
    // The name holds markup, so it must appear escaped, as typed, and not colour the label.
    EXPECT_EQ(Read(At(kCard, "NameFramed")), RichText::Escape("<color=red>Ann</color>"));
    EXPECT_EQ(Read(At(kCard, "Name")), RichText::Escape("<color=red>Ann</color>"));
    EXPECT_EQ(Read(At(kCard, "Rank")), Rank::GetRankTitle(13));
    EXPECT_EQ(UiDriver::Find<engine::Image>(At(kCard, "RankIcon"))->GetSprite(),
              Rank::GetRankSprite(Rank::Name::Amateur));
    EXPECT_NEAR(UiDriver::Find<engine::Slider>(At(kCard, "RankBar/RankProgress"))->Value(), 0.125f, 1e-6f);
    EXPECT_EQ(Read(At(kCard, "RankProgressText")), "12%") << "12.5 goes to the even neighbour";
    EXPECT_EQ(Read(At(kCard, "Counters/Stars/Value")), "1,237");
    EXPECT_EQ(Read(At(kCard, "Counters/Won/Value")), "416");
    EXPECT_EQ(Read(At(kCard, "Counters/Trophies/Value")), "7");
    EXPECT_EQ(Read(At(kCard, "Counters/Medals/Value")), "3");
    EXPECT_EQ(Read(At(kCard, "Counters/Highscore/Value")), "12,500");
    // Taken from the manager instead of written as numbers, so the test holds when the list of
    // achievements grows.
    const int catalogue = AchievementMgr::GetAchievementsCount();
    const int unlocked = AchievementMgr::GetCompletedAchievementsCount();
    EXPECT_EQ(Read(At(kCard, "AchievementsText")),
              std::to_string(unlocked) + "/" + std::to_string(catalogue));
    // The bar runs up to the number of achievements and not up to 1.
    EXPECT_EQ(UiDriver::Find<engine::Slider>(At(kCard, "AchievementsBar/Progress"))->MaxValue(),
              static_cast<float>(catalogue));
    EXPECT_TRUE(UiDriver::IsShown(At(kCard, "WeeklyScore")));
    // The same 265 that the weekly report shows for the week in progress.
    EXPECT_EQ(Read(At(kCard, "WeeklyScore/Value")), "265");
    EXPECT_TRUE(UiDriver::IsShown(At(kCard, "Badges")));
    EXPECT_TRUE(UiDriver::IsShown(At(kCard, "Badges/Years")));
    EXPECT_EQ(Read(At(kCard, "Badges/Years/Value")), "3");
    EXPECT_EQ(UiDriver::Find<engine::Image>(At(kCard, "Badges/Years"))->GetSprite(),
              BadgeMgr::GetBadgeSprite(BadgeMgr::BadgeId::Years, 3));
    for (const char* absent : {"GoldLegacy", "DailyFirst", "EventFirst", "Transmutation", "Beta"})
        EXPECT_FALSE(UiDriver::IsShown(At(kCard, std::string("Badges/") + absent))) << absent;
    // The pointer is used again at the end, after the dialog has closed: the card is hidden then,
    // but the loader can still be asked.
    auto* avatar = UiDriver::Find<AvatarLoader>(At(kCard, "AvatarSlot/Avatar"));
    EXPECT_TRUE(avatar->IsTracking()) << "the local card follows the player's avatar";

    // The stars pop-up is the won pop-up with the star counts; then the won counts, the trophies and the
    // high scores, each over the card's lower half.
    Press(At(kCard, "Counters/Stars"));
    CountUp();
    EXPECT_TRUE(UiDriver::IsShown(At(kProfile, "WonDetailPanel")));
    EXPECT_EQ(Read(At(kProfile, "WonDetailPanel/Classic/Count")), "1,200");
    EXPECT_EQ(Read(At(kProfile, "WonDetailPanel/Map/Count")), "30");
    // Pressed while the star counts are still open: the same panel stays and changes its numbers
    // from 1,200 stars to 400 wins.
    Press(At(kCard, "Counters/Won"));
    CountUp();
    EXPECT_EQ(Read(At(kProfile, "WonDetailPanel/Classic/Count")), "400");
    EXPECT_EQ(Read(At(kProfile, "WonDetailPanel/Event/Count")), "2");
    // Medals and trophies share one panel as well. Silver is 0 because the local copy has raised
    // the 2025 result to gold.
    Press(At(kCard, "Counters/Medals"));
    CountUp();
    EXPECT_EQ(Read(At(kProfile, "TrophyMedalDetailPanel/Gold/Count")), "2");
    EXPECT_EQ(Read(At(kProfile, "TrophyMedalDetailPanel/Silver/Count")), "0");
    EXPECT_EQ(Read(At(kProfile, "TrophyMedalDetailPanel/Bronze/Count")), "1");
    Press(At(kCard, "Counters/Trophies"));
    CountUp();
    EXPECT_EQ(Read(At(kProfile, "TrophyMedalDetailPanel/Gold/Count")), "2");
    EXPECT_EQ(Read(At(kProfile, "TrophyMedalDetailPanel/Bronze/Count")), "4");
    // Now three pop-ups are open at once, which the closing order below depends on.
    Press(At(kCard, "Counters/Highscore"));
    CountUp();
    EXPECT_EQ(Read(At(kProfile, "HighScoreDetailPanel/Easy/Score")), "900");
    EXPECT_EQ(Read(At(kProfile, "HighScoreDetailPanel/Hard/Score")), "12,500");
    EXPECT_EQ(Read(At(kProfile, "HighScoreDetailPanel/Very Hard/Score")), "0") << "negative as 0";

    // Close takes the high scores first, then the trophies, then the won games.
    Press(At(kCard, "CloseButton"));
    // One press closes one pop-up, and the others stay as they were. The dialog itself goes only
    // when no pop-up is left.
    EXPECT_FALSE(UiDriver::IsShown(At(kProfile, "HighScoreDetailPanel")));
    EXPECT_TRUE(UiDriver::IsShown(At(kProfile, "TrophyMedalDetailPanel")));
    Press(At(kCard, "CloseButton"));
    EXPECT_FALSE(UiDriver::IsShown(At(kProfile, "TrophyMedalDetailPanel")));
    EXPECT_TRUE(UiDriver::IsShown(At(kProfile, "WonDetailPanel")));
    Press(At(kCard, "CloseButton"));
    EXPECT_FALSE(UiDriver::IsShown(At(kProfile, "WonDetailPanel")));
    ASSERT_TRUE(UiDriver::IsShown("Dialogs/ProfilePanel"));

    // The badge detail holds the close button until its own control closes it.
    Press(At(kCard, "Badges/Years"));
    ASSERT_TRUE(UiDriver::IsShown(At(kProfile, "BadgeDetailPanel")));
    EXPECT_EQ(Read(At(kProfile, "BadgeDetailPanel/Dialog/Title")),
              BadgeMgr::GetTitle(BadgeMgr::BadgeId::Years));
    EXPECT_EQ(Read(At(kProfile, "BadgeDetailPanel/Dialog/YearValue")), "3");
    // The coin belongs to the legacy gold badge, so the years badge must not show it.
    EXPECT_FALSE(UiDriver::IsShown(At(kProfile, "BadgeDetailPanel/Dialog/Coin")));
    // While the detail is open, the card's own close button is blocked, so the dialog cannot be
    // closed from under it.
    EXPECT_FALSE(UiDriver::IsInteractable(At(kCard, "CloseButton")));
    Press(At(kProfile, "BadgeDetailPanel/Dialog/CloseButton"));
    EXPECT_FALSE(UiDriver::IsShown(At(kProfile, "BadgeDetailPanel")));
    EXPECT_TRUE(UiDriver::IsInteractable(At(kCard, "CloseButton"))) << "the dialog can be closed again";

    Press(At(kCard, "CloseButton"));
    EXPECT_FALSE(UiDriver::IsShown("Dialogs/ProfilePanel"));
    // The hidden card must stop following the player's avatar.
    EXPECT_FALSE(avatar->IsTracking());
}

// Takes the panel through its states for another player: loading, a full record with values out of
// range, an unreadable badge record, an empty record, and at last the return to the local player.
TEST_F(ProfileScreens, AnotherPlayerLoadsThenShowsTheServersRecordThroughTheClamps) {
    OpenMenu();
    ProfilePanel* profile = Profile();
    ASSERT_NE(profile, nullptr);
    ProfilePanelData loading;
    loading.ProfileDescriptor = "<b>Bob</b>";
    loading.IsRemoteLoading = true;
    // Without this the card would draw the local player's badges for somebody else.
    loading.LoadBadgesFromLocal = false;
    loading.ShowRankProgressPercentage = false;
    // Already known, but the card still shows "..." until loading is over.
    loading.Achievements = 4;
    // The data goes in before the panel is activated, because a panel opened without any shows the
    // local player.
    profile->SetProfileData(loading);
    profile->GetObject()->SetActive(true);  // As the leaderboard opens it.
    app.Step(1);
    EXPECT_TRUE(UiDriver::IsShown(At(kCard, "Loading")));
    EXPECT_FALSE(UiDriver::IsShown(At(kCard, "StatsNotAvailable")));
    for (const char* counter : {"Stars", "Won", "Trophies", "Medals", "Highscore"}) {
        EXPECT_EQ(Read(At(kCard, std::string("Counters/") + counter + "/Value")), "...") << counter;
        EXPECT_FALSE(UiDriver::IsInteractable(At(kCard, std::string("Counters/") + counter))) << counter;
    }
    EXPECT_EQ(Read(At(kCard, "AchievementsText")), "...");
    EXPECT_EQ(UiDriver::Find<engine::Slider>(At(kCard, "AchievementsBar/Progress"))->Value(), 0.0f);
    EXPECT_EQ(Read(At(kCard, "WeeklyScore/Value")), "...");
    EXPECT_FALSE(UiDriver::IsShown(At(kCard, "Badges"))) << "nothing to draw badges from yet";
    EXPECT_EQ(Read(At(kCard, "Name")), RichText::Escape("<b>Bob</b>"));
    EXPECT_EQ(Read(At(kCard, "NameFramed")), RichText::Escape("<b>Bob</b>"));
    // For another player the plain name label is shown, where the local card hides it.
    EXPECT_TRUE(UiDriver::IsShown(At(kCard, "Name")));

    // The server's reply: an avatar id that is none, a years cell beyond the pictures, legacy coins.
    ProfilePanelData full = loading;
    // The rest is copied from the loading data, so the name, the 4 achievements and the two
    // switches stay the same.
    full.IsRemoteLoading = false;
    full.AvatarID = static_cast<Avatar::ID>(99);
    full.MaxLevelUnlocked = 300;
    full.Stars = 250;
    // The total agrees with its parts, 1000 classic and 234 map games.
    full.Won = 1234;
    full.WonClassic = 1000;
    full.WonMap = 234;
    full.Trophies = 3;
    full.TrophiesGold = 3;
    full.Highscore = 8000;
    full.WeeklyScore = 120;
    // After the leading 1 come the years, the legacy coins and a 1 for the DailyFirst badge. The
    // record has eight cells where the empty one below has seven, so the last, the 7, must be
    // ignored.
    full.BadgesDbString = "1|99|5000000|1|0|0|0|7";
    // Replaces the data while the panel is open, as happens when the reply arrives after the card
    // is shown.
    profile->UpdateProfileData(full);
    app.Step(1);
    EXPECT_FALSE(UiDriver::IsShown(At(kCard, "Loading")));
    EXPECT_EQ(Read(At(kCard, "Counters/Won/Value")), "1,234");
    EXPECT_EQ(Read(At(kCard, "Counters/Highscore/Value")), "8,000");
    EXPECT_EQ(Read(At(kCard, "AchievementsText")),
              "4/" + std::to_string(AchievementMgr::GetAchievementsCount()));
    EXPECT_EQ(Read(At(kCard, "Rank")), Rank::GetRankTitle(300));
    // Hidden because the percentage was switched off in the data, although the rank itself is
    // known.
    EXPECT_FALSE(UiDriver::IsShown(At(kCard, "RankProgressText")));
    EXPECT_FALSE(UiDriver::IsInteractable(At(kCard, "Counters/Stars"))) << "no star breakdown for others";
    EXPECT_TRUE(UiDriver::IsInteractable(At(kCard, "Counters/Won")));
    EXPECT_FALSE(UiDriver::IsInteractable(At(kCard, "Counters/Highscore"))) << "only the local high scores";
    auto* avatar = UiDriver::Find<AvatarLoader>(At(kCard, "AvatarSlot/Avatar"));
    EXPECT_EQ(avatar->avatarImage->GetSprite(), avatars[0]) << "an id that is no avatar draws Default";
    EXPECT_FALSE(avatar->IsTracking());
    EXPECT_TRUE(UiDriver::IsShown(At(kCard, "Badges/Years")));
    // The number keeps the full 99 while the picture stops at the last of the five, badge_01_5.
    EXPECT_EQ(Read(At(kCard, "Badges/Years/Value")), "99");
    EXPECT_EQ(UiDriver::Find<engine::Image>(At(kCard, "Badges/Years"))->GetSprite(),
              engine::Resources::LoadSprite("Sprites/badges/badge_01_5"));
    EXPECT_TRUE(UiDriver::IsShown(At(kCard, "Badges/GoldLegacy")));
    EXPECT_EQ(Read(At(kCard, "Badges/GoldLegacy/Value")), "5,000,000");
    EXPECT_TRUE(UiDriver::IsShown(At(kCard, "Badges/DailyFirst")));
    EXPECT_FALSE(UiDriver::IsShown(At(kCard, "Badges/Beta"))) << "the extra cell is dropped";

    Press(At(kCard, "Counters/Won"));
    CountUp();
    EXPECT_EQ(Read(At(kProfile, "WonDetailPanel/Classic/Count")), "1,000");
    // This closes the won pop-up and leaves the dialog open, so the badge can be pressed next.
    Press(At(kCard, "CloseButton"));
    Press(At(kCard, "Badges/GoldLegacy"));
    EXPECT_TRUE(UiDriver::IsShown(At(kProfile, "BadgeDetailPanel/Dialog/Coin")));
    EXPECT_EQ(Read(At(kProfile, "BadgeDetailPanel/Dialog/Data")), "5,000,000");
    // Has to be closed by its own button, since the card's close button is blocked until then.
    Press(At(kProfile, "BadgeDetailPanel/Dialog/CloseButton"));

    // A record that does not read shows no badge; an empty record of level 1 shows no stats.
    ProfilePanelData broken = full;
    // The years cell is readable, but the x after it makes the whole record count for nothing, so
    // not even the years badge remains.
    broken.BadgesDbString = "1|3|x";
    profile->UpdateProfileData(broken);
    EXPECT_FALSE(UiDriver::IsShown(At(kCard, "Badges")));
    // Built fresh instead of copied from full, so none of the earlier counts are carried over.
    ProfilePanelData empty;
    empty.LoadBadgesFromLocal = false;
    empty.BadgesDbString = "1|0|0|0|0|0|0";
    profile->UpdateProfileData(empty);
    EXPECT_TRUE(UiDriver::IsShown(At(kCard, "StatsNotAvailable")));
    EXPECT_FALSE(UiDriver::IsShown(At(kCard, "Rank")));
    EXPECT_FALSE(UiDriver::IsShown(At(kCard, "RankBar/RankProgress")));
    EXPECT_FALSE(UiDriver::IsShown(At(kCard, "RankProgressText")));
    // The icon is hidden by switching off its Image, so its component is checked instead of
    // IsShown.
    EXPECT_FALSE(UiDriver::Find<engine::Image>(At(kCard, "RankIcon"))->IsEnabled());

    // Closing forgets the record: the next opening is the local player's.
    Press(At(kCard, "CloseButton"));
    ASSERT_FALSE(UiDriver::IsShown("Dialogs/ProfilePanel"));
    Press("Canvas/StatsButton");
    EXPECT_FALSE(UiDriver::IsShown(At(kCard, "StatsNotAvailable")));
    // The framed name is the mark of the local card, so the other player's data is gone.
    EXPECT_TRUE(UiDriver::IsShown(At(kCard, "NameFramed")));
}
