// The fortune wheel: the odds tables and the favourite walk, the hand-pick histories, the draw, the wheel's
// closed slices, the event difficulty memory it shares with the event record, and the panel's buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "challenges/AdsStatsMgr.h"
#include "challenges/FortunePanel.h"
#include "challenges/FortuneSpinWheelData.h"
#include "challenges/UserDCMgr.h"
#include "core/LevelMgr.h"
#include "core/TavrinPrefs.h"
#include "core/ToastMgr.h"
#include "core/UserData.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Resources.h"
#include "progress/UserMgr.h"
#include "shell/ImageSpin.h"
#include "tests/fixtures/ReportLog.h"

namespace {

using Difficulty = DifficultyMgr::Difficulty;
using Mode = GameModeMgr::Mode;
using History = AdsStatsMgr::History;
using Row = AdsStatsMgr::OddsRow;

// Checks how the wheel picks a difficulty: six history numbers give a favourite, the favourite and
// the highest unlocked difficulty give four thresholds, and a drawn number falls on one of five
// slices. The plain tests take these steps one at a time with tables. The panel tests then run the
// whole path on a scene built by hand, where Make must come before Open, and follow the chosen
// difficulty into the day's digit or the event memory. Histories, gems and unlocked levels are
// shared static state, so tests that need more than the first difficulty unlock it themselves.
struct FavouriteCase {
    History history;
    int favourite;
};

// The favourite is a place from 1 to 6 in the history, with 0 for none. The row holds rising
// thresholds and not separate chances.
struct OddsCase {
    Difficulty max;
    int favourite;
    Row row;
};

// Four thresholds serve five slices: slices 0 to 3 each have one, and slice 4 takes what lies
// above the last.
struct DrawCase {
    Row row;
    int r;
    int slice;
};

// Reaches a difficulty by unlocking its first level. EASY, like any value not listed, changes
// nothing and relies on the state it finds, which the closing assertion checks. That assertion
// leaves this helper and not the calling test.
void UnlockUpTo(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::MASTER:
            UserMgr::SetMaxLevelUnlocked(LevelMgr::FIRST_LEVEL_MASTER);
            break;
        case Difficulty::VERY_HARD:
            UserMgr::SetMaxLevelUnlocked(LevelMgr::FIRST_LEVEL_VERY_HARD);
            break;
        case Difficulty::HARD:
            UserMgr::SetMaxLevelUnlocked(LevelMgr::FIRST_LEVEL_HARD);
            break;
        case Difficulty::NORMAL:
            UserMgr::SetMaxLevelUnlocked(LevelMgr::FIRST_LEVEL_NORMAL);
            break;
        default:
            break;
    }
    ASSERT_EQ(UserMgr::GetMaxDifficultyUnlocked(), difficulty);
}

// Builds consecutive level ids, so the age of a member can be read from its number; the value 3 is
// the same for all of them.
FortunePanel::MemberList LevelMembers(int first, int count) {
    FortunePanel::MemberList members;
    for (int k = 0; k < count; ++k)
        members.emplace_back(std::to_string(first + k), "3");
    return members;
}

}  // namespace

// The walk starts from 0 and moves when a number is strictly greater than the best so far. In 1,
// 4, 4, 0, 0, 2 it moves to place 1, then to place 2, and stays there, as the second 4 is not
// greater.
TEST(FortuneOdds, TheFavouriteIsTheFirstGreatestOfTheSixNumbers) {
    const FavouriteCase cases[] = {
        {{0, 0, 0, 0, 0, 0}, 0},  // Nothing above 0: no favourite.
        {{2, 1, 0, 0, 0, 3}, 6},  // The highest difficulty outnumbers every count.
        {{3, 1, 0, 0, 0, 3}, 1},  // A count equal to it comes first and keeps its place.
        {{0, 0, 2, 0, 0, 3}, 6}, {{0, 0, 3, 0, 0, 3}, 3},
        {{1, 4, 4, 0, 0, 2}, 2},  // Ties keep the earlier place.
        {{0, 0, 0, 0, 7, 5}, 5},
    };
    for (const FavouriteCase& c : cases)
        EXPECT_EQ(AdsStatsMgr::FavouriteOf(c.history), c.favourite) << AdsStatsMgr::FormatHistory(c.history);
}

// Slice sizes are the differences between neighbours. For HARD without a favourite, 33, 66, 100
// gives 33, 33 and 34; with favourite 3 it is 60, 25 and 15, so a favourite makes its own slice
// smaller. Favourites without a row of their own, such as NORMAL with 3 or MASTER with 6, share
// the row for no favourite.
TEST(FortuneOdds, EachHighestDifficultyAndFavouriteHasItsRow) {
    const OddsCase cases[] = {
        {Difficulty::EASY, 0, {100, 100, 100, 100}},   {Difficulty::EASY, 1, {100, 100, 100, 100}},
        {Difficulty::NORMAL, 0, {50, 100, 100, 100}},  {Difficulty::NORMAL, 1, {40, 100, 100, 100}},
        {Difficulty::NORMAL, 2, {60, 100, 100, 100}},  {Difficulty::NORMAL, 3, {50, 100, 100, 100}},
        {Difficulty::HARD, 0, {33, 66, 100, 100}},     {Difficulty::HARD, 1, {15, 40, 100, 100}},
        {Difficulty::HARD, 2, {25, 40, 100, 100}},     {Difficulty::HARD, 3, {60, 85, 100, 100}},
        {Difficulty::HARD, 6, {33, 66, 100, 100}},     {Difficulty::VERY_HARD, 0, {25, 50, 75, 100}},
        {Difficulty::VERY_HARD, 1, {10, 25, 45, 100}}, {Difficulty::VERY_HARD, 2, {15, 25, 45, 100}},
        {Difficulty::VERY_HARD, 3, {55, 75, 85, 100}}, {Difficulty::VERY_HARD, 4, {55, 75, 90, 100}},
        {Difficulty::VERY_HARD, 5, {25, 50, 75, 100}}, {Difficulty::MASTER, 0, {20, 40, 60, 80}},
        {Difficulty::MASTER, 1, {10, 25, 40, 60}},     {Difficulty::MASTER, 2, {15, 25, 40, 60}},
        {Difficulty::MASTER, 3, {30, 45, 55, 70}},     {Difficulty::MASTER, 4, {40, 60, 75, 85}},
        {Difficulty::MASTER, 5, {40, 60, 75, 90}},     {Difficulty::MASTER, 6, {20, 40, 60, 80}},
        {Difficulty::VERY_EASY, 2, {15, 25, 40, 60}},  // Any other value reads as MASTER.
    };
    for (const OddsCase& c : cases)
        EXPECT_EQ(AdsStatsMgr::OddsFor(c.max, c.favourite), c.row)
            << DifficultyMgr::GetDifficultyName(c.max) << " favourite " << c.favourite;
}

// A number equal to a threshold still belongs to it: 33 gives slice 0 and 34 gives slice 1. Where
// 100 is repeated the first one wins, so the slices behind it cannot be drawn.
TEST(FortuneOdds, TheDrawFallsOnTheFirstThresholdNotBelowIt) {
    const DrawCase cases[] = {
        {{33, 66, 100, 100}, 1, 0},    {{33, 66, 100, 100}, 33, 0}, {{33, 66, 100, 100}, 34, 1},
        {{33, 66, 100, 100}, 66, 1},   {{33, 66, 100, 100}, 67, 2}, {{33, 66, 100, 100}, 99, 2},
        {{20, 40, 60, 80}, 80, 3},     {{20, 40, 60, 80}, 81, 4},   {{20, 40, 60, 80}, 99, 4},
        {{100, 100, 100, 100}, 99, 0},
    };
    for (const DrawCase& c : cases)
        EXPECT_EQ(FortunePanel::SliceFor(c.r, c.row), c.slice) << c.r;
}

// The sixth number is 3 for HARD and acts as a bar for the counts. Two picks of 3 stay under it;
// the third ties with it and wins by its earlier place, which changes the row.
TEST(FortuneOdds, HandPicksMakeAFavouriteOnlyOnceTheyOutnumberTheHighestDifficulty) {
    engine::Headless app;
    UnlockUpTo(Difficulty::HARD);
    EXPECT_EQ(AdsStatsMgr::GetWheelRewardProbability(Mode::DAILY_CHALLENGE, Difficulty::HARD),
              (Row{33, 66, 100, 100}));
    // Asking for the odds has already created the history, with the highest difficulty in its last
    // place.
    EXPECT_EQ(TavrinPrefs::GetString(AdsStatsMgr::SP_REWARD_HISTORY_DAILY_CHALLENGE, ""), "0|0|0|0|0|3");
    AdsStatsMgr::UpdateWheelRewardHistory(Mode::DAILY_CHALLENGE, 3);
    AdsStatsMgr::UpdateWheelRewardHistory(Mode::DAILY_CHALLENGE, 3);
    EXPECT_EQ(TavrinPrefs::GetString(AdsStatsMgr::SP_REWARD_HISTORY_DAILY_CHALLENGE, ""), "0|0|2|0|0|3");
    EXPECT_EQ(AdsStatsMgr::GetWheelRewardProbability(Mode::DAILY_CHALLENGE, Difficulty::HARD),
              (Row{33, 66, 100, 100}));
    AdsStatsMgr::UpdateWheelRewardHistory(Mode::DAILY_CHALLENGE, 3);
    EXPECT_EQ(AdsStatsMgr::GetWheelRewardProbability(Mode::DAILY_CHALLENGE, Difficulty::HARD),
              (Row{60, 85, 100, 100}));
    // The event keeps a history of its own.
    EXPECT_EQ(AdsStatsMgr::GetWheelRewardProbability(Mode::EVENT, Difficulty::HARD), (Row{33, 66, 100, 100}));
    AdsStatsMgr::UpdateWheelRewardHistory(Mode::EVENT, 1);
    EXPECT_EQ(TavrinPrefs::GetString(AdsStatsMgr::SP_REWARD_HISTORY_EVENT, ""), "1|0|0|0|0|3");

    // A higher unlocked difficulty starts both histories again.
    UnlockUpTo(Difficulty::VERY_HARD);
    // The last number is now 4, and the three daily picks and the one event pick are gone, so old
    // habits do not steer the new odds.
    EXPECT_EQ(AdsStatsMgr::GetRewardHistory(Mode::DAILY_CHALLENGE), (History{0, 0, 0, 0, 0, 4}));
    EXPECT_EQ(AdsStatsMgr::GetRewardHistory(Mode::EVENT), (History{0, 0, 0, 0, 0, 4}));
}

// The three texts hold a word in place of a number, one number too few and one too many. Each
// contains a 9, so a reader that kept the usable part would find a favourite and return a
// different row.
TEST(FortuneOdds, AnUnreadableHistoryIsReportedAndCountsAsNoFavourite) {
    engine::Headless app;
    pexla_test::ReportLog log;
    UnlockUpTo(Difficulty::HARD);
    for (const char* stored : {"1|9|x|0|0|3", "0|0|9|0|3", "0|0|9|0|0|3|1"}) {
        TavrinPrefs::SetString(AdsStatsMgr::SP_REWARD_HISTORY_DAILY_CHALLENGE, stored, true);
        // Emptied before each text, so the check below cannot pass on a report left by the
        // previous one.
        log.errors.clear();
        EXPECT_EQ(AdsStatsMgr::GetWheelRewardProbability(Mode::DAILY_CHALLENGE, Difficulty::HARD),
                  (Row{33, 66, 100, 100}))
            << stored;
        EXPECT_FALSE(log.errors.empty()) << stored;
        AdsStatsMgr::UpdateWheelRewardHistory(Mode::DAILY_CHALLENGE, 2);  // Reported; the text is kept.
        // The default "?" tells a deleted key apart from a text that was kept.
        EXPECT_EQ(TavrinPrefs::GetString(AdsStatsMgr::SP_REWARD_HISTORY_DAILY_CHALLENGE, "?"), stored);
    }
}

// Members named by a level id count towards a limit of 25; other names are passed over. That makes
// 25 + 3 = 28 members at most here.
TEST(FortuneMemory, TheWheelTrimsOnlyItsOwnMembersOldestFirst) {
    FortunePanel::MemberList store = {
        {"eventId", "7"}, {"year", "2026"}, {"levels", R"({"1":{"score":10,"stars":3,"difficulty":2}})"}};
    // The record's three members are never counted nor removed.
    FortunePanel::MemberList members = store;
    // 24 levels, so the next call reaches the limit exactly without removing anything.
    for (const auto& member : LevelMembers(20260701, 24))
        members.push_back(member);
    members = FortunePanel::WithLevelDifficulty(members, 20260725, 4);
    ASSERT_EQ(members.size(), 28u);
    EXPECT_EQ(members.front().first, "eventId");
    EXPECT_EQ(members.back(), (std::pair<std::string, std::string>{"20260725", "4"}));

    // The 26th level drops the oldest level, not "eventId".
    members = FortunePanel::WithLevelDifficulty(members, 20260801, 2);
    ASSERT_EQ(members.size(), 28u);
    EXPECT_EQ(members[0].first, "eventId");
    EXPECT_EQ(members[1].first, "year");
    EXPECT_EQ(members[2].first, "levels");
    EXPECT_EQ(members[3].first, "20260702");
    EXPECT_EQ(members.back().first, "20260801");

    // A level already there is changed in place.
    members = FortunePanel::WithLevelDifficulty(members, 20260710, 5);
    ASSERT_EQ(members.size(), 28u);
    // Place 11 is 3 record members plus 8 levels, 20260702 to 20260709. A change keeps the
    // position, so it does not make a level younger.
    EXPECT_EQ(members[11], (std::pair<std::string, std::string>{"20260710", "5"}));

    // A memory that grew past the limit elsewhere comes back to it.
    FortunePanel::MemberList crowded = LevelMembers(20260601, 30);
    // Put among the levels to show that the trimming goes by name and not by position.
    crowded.insert(crowded.begin() + 3, {"eventId", "7"});
    crowded = FortunePanel::WithLevelDifficulty(crowded, 20260901, 1);
    // 31 levels are brought down to 25 by removing six, 20260601 to 20260606. With "eventId" that
    // makes 26 members, and it moves to the front because the three before it went.
    ASSERT_EQ(crowded.size(), 26u);
    EXPECT_EQ(crowded[0].first, "eventId");
    EXPECT_EQ(crowded[1].first, "20260607");
}

namespace {

// A panel built as a scene builds it: the spin, close and Play controls, the pay-to-choose group, the
// selector and a five-slice wheel.
struct FortunePanelTest : ::testing::Test {
    // The app is declared first, so it exists before anything Make creates. The pointers below
    // stay null until Make has run.
    engine::Headless app{0.1};
    FortunePanel* panel = nullptr;
    FortuneSpinWheelData* wheel = nullptr;
    // The number the panel's random source returns. The lambda in Make reads it at each call, so a
    // test can change it after the panel is built.
    int roll = 50;

    FortunePanel* Make() {
        for (int m = 1; m <= 5; ++m)
            engine::Resources::RegisterSprite(FortuneSpinWheelData::BaseSpritePath(m), 700, 700);
        engine::Object* root = engine::Object::Create("FortunePanel");
        // The root stays inactive while it is put together. Open activates it once the fields are
        // wired and the data is set.
        root->SetActive(false);
        root->AddComponent<engine::RectTransform>();
        panel = root->AddComponent<FortunePanel>();
        panel->randomRange = [this](int, int) { return roll; };
        auto child = [&](const char* name) {
            engine::Object* o = root->CreateChild(name);
            o->AddComponent<engine::RectTransform>();
            return o;
        };
        panel->spinButton = child("Spin")->AddComponent<engine::Button>();
        panel->closeButton = child("Close")->AddComponent<engine::Button>();
        panel->ContinueOptions = child("Play");
        panel->changeDifficulty = child("Buy");
        engine::Object* selector = child("Selector");
        // Hidden from the start, so that seeing it active later proves a purchase opened it.
        selector->SetActive(false);
        panel->difficultySelector = selector;
        engine::Object* wheelObject = child("Wheel");
        panel->fortuneSpinWheel = wheelObject;
        wheel = wheelObject->AddComponent<FortuneSpinWheelData>();
        // The order of creation is the order of the slices: entry k of fortuneRewardMgrs stands
        // for slice k, which is difficulty k + 1.
        for (int k = 0; k < 5; ++k) {
            engine::Object* slice = wheelObject->CreateChild("Slice" + std::to_string(k));
            slice->AddComponent<engine::RectTransform>();
            slice->CreateChild("Icon")->AddComponent<engine::Image>();
            wheel->fortuneRewardMgrs.emplace_back(slice->AddComponent<FortuneRewardMgr>());
        }
        wheel->circleBase = wheelObject->AddComponent<engine::Image>();
        auto* spin = wheelObject->AddComponent<ImageSpin>();
        engine::Object* image = wheelObject->CreateChild("Image");
        spin->image = image->AddComponent<engine::RectTransform>();
        spin->duration = 1.0f;
        return panel;
    }

    // SetData comes before the activation so that the panel wakes with its mode, level and
    // difficulty known, and one step lets it settle. A difficulty of 0 means none has been given
    // yet.
    void Open(Mode mode, int levelID, int difficultyValue) {
        panel->SetData(mode, levelID, difficultyValue);
        panel->GetObject()->SetActive(true);
        app.Step(1);
    }
};

}  // namespace

// Nothing is unlocked here, so the highest difficulty is EASY and all four thresholds are 100.
// Even a draw of 99 stays on slice 0.
TEST_F(FortunePanelTest, AtEasyOnlyTheFirstSliceIsOpenAndEverySpinGivesEasy) {
    Make();
    Open(Mode::DAILY_CHALLENGE, 20261227, 0);
    EXPECT_TRUE(wheel->circleBase->GetSprite() ==
                engine::Resources::LoadSprite("Sprites/fortune_spin/base1"));
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(wheel->fortuneRewardMgrs[static_cast<std::size_t>(k)]->IsRewardEnabled(), k == 0) << k;
    for (int r : {1, 50, 99}) {
        roll = r;
        EXPECT_EQ(panel->GetNextReward(), 0) << r;
    }
}

// With HARD as the highest difficulty the row is 33, 66, 100, 100. A draw of 50 passes 33 and
// stops at 66, which is slice 1 and is stored as the digit 2.
TEST_F(FortunePanelTest, ASpinStoresTheDaysDigitBeforeTheWheelTurns) {
    UnlockUpTo(Difficulty::HARD);
    Make();
    Open(Mode::DAILY_CHALLENGE, 20261227, 0);
    EXPECT_TRUE(panel->spinButton->GetObject()->ActiveSelf());
    EXPECT_FALSE(panel->ContinueOptions->ActiveSelf());
    roll = 50;  // Slice 1: NORMAL.
    panel->ButtonSpin_OnClick();
    app.Step(1);
    ASSERT_TRUE(panel->imageSpin->IsSpinning());
    // The digit is read while the wheel still turns, so leaving in the middle of a spin would not
    // lose the result. Day 27 stands at index 27 of the month's text.
    EXPECT_EQ(UserDCMgr::GetDCDifficulty(2026, 12)[27], '2');
    EXPECT_FALSE(panel->closeButton->IsInteractable());
    // Enough steps to outlast the spin's duration of 1, after which Close works again and Play
    // takes the place of Spin.
    app.Step(15);
    EXPECT_FALSE(panel->imageSpin->IsSpinning());
    EXPECT_TRUE(panel->closeButton->IsInteractable());
    EXPECT_FALSE(panel->spinButton->GetObject()->ActiveSelf());
    EXPECT_TRUE(panel->ContinueOptions->ActiveSelf());
    EXPECT_EQ(panel->GetRewardIndex(), 1);
    // The draw does not count as a pick.
    EXPECT_EQ(AdsStatsMgr::GetRewardHistory(Mode::DAILY_CHALLENGE), (History{0, 0, 0, 0, 0, 3}));
}

TEST_F(FortunePanelTest, ADayReopenedWithItsDifficultyShowsPlayAndTheWheelAtItsSlice) {
    Make();
    Open(Mode::DAILY_CHALLENGE, 20261227, 3);
    EXPECT_EQ(panel->GetRewardIndex(), 2);
    EXPECT_FALSE(panel->spinButton->GetObject()->ActiveSelf());
    EXPECT_TRUE(panel->ContinueOptions->ActiveSelf());
    // Five slices of 72 degrees each: slice 2 lies at 2 * 72 = 144.
    EXPECT_NEAR(panel->imageSpin->CurrentAngle(), 144.0f, 1e-3);
    EXPECT_TRUE(panel->rewardedOpportunityTracked);
}

// The difficulty passed in is 0, so index 3 can come from the memory alone, where this level has
// 4.
TEST_F(FortunePanelTest, AnEventLevelInTheMemoryOpensAtItsDifficultyAndTheRecordsMembersStay) {
    UserData::SaveData(R"({"eventId":7,"year":2026,"levels":{},"20260703":4})",
                       UserData::RowData::EVENT_LEVELS_DFFICULTY, true);
    Make();
    Open(Mode::EVENT, 20260703, 0);
    EXPECT_EQ(panel->GetRewardIndex(), 3);
    EXPECT_TRUE(panel->ContinueOptions->ActiveSelf());
    EXPECT_EQ(panel->GetRewardedPlacement(), RewardedIntentStats::RewardedPlacement::FortuneEvent);

    // Switched off so that the next Open is a real activation and not a call on a panel already
    // showing.
    panel->GetObject()->SetActive(false);
    Open(Mode::EVENT, 20260704, 0);
    EXPECT_EQ(panel->GetRewardIndex(), -1);
    panel->SetManualDifficulty(2);
    // The texts are compared whole, so the order of the members counts as well: the new level goes
    // to the end, and the record's members keep their place.
    EXPECT_EQ(UserData::ReadData(UserData::RowData::EVENT_LEVELS_DFFICULTY, true).value(),
              R"({"eventId":7,"year":2026,"levels":{},"20260703":4,"20260704":2})");
    // A hand pick raises the count in its place, here the second, unlike a draw. The last 1 is
    // EASY, the highest unlocked difficulty.
    EXPECT_EQ(TavrinPrefs::GetString(AdsStatsMgr::SP_REWARD_HISTORY_EVENT, ""), "0|1|0|0|0|1");
}

// The memory is emptied after the report, so the level opens without a reward, which reads as
// index -1.
TEST_F(FortunePanelTest, ADamagedMemoryIsReportedAndStartsEmpty) {
    pexla_test::ReportLog log;
    UserData::SaveData("{not json", UserData::RowData::EVENT_LEVELS_DFFICULTY, true);
    Make();
    Open(Mode::EVENT, 20260704, 0);
    EXPECT_TRUE(log.Contains("LoadLevelsDifficultyData: "));
    EXPECT_TRUE(panel->EventLevelsDifficultyData().empty());
    EXPECT_EQ(panel->GetRewardIndex(), -1);
}

TEST_F(FortunePanelTest, BuyingAPickTakesAGemOrSaysThereAreTooFew) {
    Make();
    Open(Mode::DAILY_CHALLENGE, 20261227, 0);
    UserMgr::SetGems(0);
    panel->ButtonBuy_OnClick();
    // A fatal check, because the lines after it use the instance.
    ASSERT_NE(ToastMgr::Instance(), nullptr);
    // The message may be on show already or still waiting, so both are looked at. The argument of
    // value_or is evaluated in either case, so the queue must be tested for being empty before
    // front is called.
    EXPECT_EQ(ToastMgr::Instance()->CurrentMessageKey().value_or(
                  ToastMgr::Instance()->WaitingMessages().empty()
                      ? ""
                      : ToastMgr::MessageKey(ToastMgr::Instance()->WaitingMessages().front())),
              "WARNING|Not enough gems");
    // A refused purchase must not open the selector.
    EXPECT_FALSE(panel->difficultySelector->ActiveSelf());

    UserMgr::SetGems(3);
    panel->ButtonBuy_OnClick();
    // One gem is taken when the selector opens, before a difficulty is picked.
    EXPECT_EQ(UserMgr::GetGems(), 2);
    EXPECT_TRUE(panel->difficultySelector->ActiveSelf());
    EXPECT_FALSE(panel->fortuneSpinWheel->ActiveSelf());
    EXPECT_FALSE(panel->changeDifficulty->ActiveSelf());
    panel->SetManualDifficulty(5);
    // The picked difficulty 5 becomes slice 4 and is stored as the day's digit, just as a drawn
    // one would be.
    EXPECT_EQ(panel->GetRewardIndex(), 4);
    EXPECT_EQ(UserDCMgr::GetDCDifficulty(2026, 12)[27], '5');
    EXPECT_TRUE(panel->ContinueOptions->ActiveSelf());
}

// The difficulty is the index plus one, so 2 gives HARD. Index 7 has no slice; it is reported and
// falls back to EASY.
TEST_F(FortunePanelTest, AnIndexOutsideTheSlicesIsReportedAndReadsAsEasy) {
    pexla_test::ReportLog log;
    EXPECT_EQ(FortunePanel::GetDifficultyFromRewardIndex(2), Difficulty::HARD);
    EXPECT_EQ(FortunePanel::GetDifficultyFromRewardIndex(7), Difficulty::EASY);
    EXPECT_TRUE(log.Contains("Invalid reward Index: 7"));
}
