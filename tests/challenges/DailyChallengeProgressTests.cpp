// The daily-challenge record: month texts, wins and difficulties, trophy values and counters, the server
// merge and the legacy import.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "challenges/DailyChallengeMgr.h"
#include "challenges/UserDCMgr.h"
#include "core/DCData.h"
#include "core/DebugMgr.h"
#include "core/GameModeMgr.h"
#include "core/SaveFileLines.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "platform/CivilTime.h"
#include "platform/Clock.h"
#include "platform/PreferenceBackend.h"
#include "progress/UserMgr.h"
#include "progress/UserStatsMgr.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/fixtures/TestEnvironment.h"

namespace {

using Kind = UserDCMgr::TrophyType;
constexpr auto kDC = GameModeMgr::Mode::DAILY_CHALLENGE;

// The x fills index 0, so day n is character n. The rest is padded with '0' to 31 days whatever
// the month: Progress("331") means 3, 3 and 1 stars on days 1 to 3. More than 31 days must not be
// passed, since the unsigned subtraction would wrap.
std::string Progress(const std::string& days) {
    return "x" + days + std::string(31 - days.size(), '0');
}

// A server reply at the tests' fixed moment: today is 27 December 2026 (position 76).
void ReplyToday() {
    // With a zero offset the server's day is the UTC day of the fixed moment, whatever zone the
    // machine is in.
    Tavrin::SetServerTimeZoneOffsetMinutes(0);
    Tavrin::SetServerTime(pexla_test::kFixedNowUtcMs);
}

// The trophy text has one UTF-16 unit per month: the month's stars, plus 100 once the month is
// won, so 140 is a won month with 40 stars. Writing past the end fills the months between with 0,
// which means no data.
void SetTrophy(int year, int month, int value) {
    std::u16string text = UserDCMgr::GetRawTrophyData();
    // Months count from August 2020 as 0, so December 2026 is 6 x 12 + 4 = 76. Earlier months must
    // not be passed: a negative position would turn into a huge index here.
    const auto position = static_cast<std::size_t>(DailyChallengeMgr::GetMonthPosition(year, month));
    if (text.size() <= position)
        text.resize(position + 1, u'\0');
    text[position] = static_cast<char16_t>(value);
    UserDCMgr::SetRawTrophyData(text);
}

// A month past the end of the text reads as 0, the same as a stored month without data.
int Value(int year, int month) {
    const std::u16string text = UserDCMgr::GetRawTrophyData();
    const auto position = static_cast<std::size_t>(DailyChallengeMgr::GetMonthPosition(year, month));
    return position < text.size() ? text[position] : 0;
}

// Tells a missing key from a stored zero, which GetTrophyCount alone can't show.
bool Stored(const char* key) {
    return TavrinPrefs::GetString(key, std::nullopt).has_value();
}

class DailyChallengeProgress : public ::testing::Test {
  protected:
    void SetUp() override {
        // Clears the trophy record and counters first, so a test starts with none and sets up what
        // it needs itself. The month file isn't cleared by this.
        UserDCMgr::Reset();
        ReplyToday();
    }
    void TearDown() override { DailyChallengeMgr::ResetForTest(); }
    // A member, so it exists before SetUp runs and lasts through the whole test body.
    pexla_test::ReportLog log;
};

TEST_F(DailyChallengeProgress, ProgressGeneratedFromTrophyData) {
    struct Case {
        int year, month, value;
        std::string expected;
    };
    // A won month spreads its stars evenly over the days, an unfinished one fills days with 3 from
    // day 1. The won mark needs a value above 100: 100 itself is read as 100 stars, of which 30
    // days take 90 and the rest is dropped. In the last case 27 days take 81 of the 90 stars,
    // because later days of the current month haven't come yet.
    const Case cases[] = {
        // 40 stars in a won 30-day month: 10 days of 2, 20 days of 1.
        {2021, 4, 140, Progress(std::string(10, '2') + std::string(20, '1'))},
        {2021, 3, 7, Progress("331")},                         // Not won: 3 a day from day 1.
        {2021, 4, 105, Progress("11111")},                     // Won with fewer stars than days.
        {2021, 4, 100, Progress(std::string(30, '3'))},        // Never more than 3 a day.
        {2021, 2, 184, Progress(std::string(28, '3'))},        // A won month of all 3 stars.
        {2026, 12, 40, Progress(std::string(13, '3') + "1")},  // The current month: up to today only.
        {2026, 12, 190, Progress(std::string(27, '3'))},
    };
    for (const Case& c : cases) {
        SetTrophy(c.year, c.month, c.value);
        EXPECT_EQ(UserDCMgr::GenerateProgressFromTrophyData(c.year, c.month), c.expected)
            << c.year << "-" << c.month << " value " << c.value;
    }
    // January 2022 lies inside the text by now, since the December 2026 cases stretched it, but
    // its value is 0. That gives no text at all, not a text of zeros.
    EXPECT_EQ(UserDCMgr::GenerateProgressFromTrophyData(2022, 1), std::nullopt);  // No trophy data.

    // Read with no stored progress: the generated text is stored beside the month's difficulty.
    DCData::SaveData(DCData::DEFAULT_MONTH_TEXT, Progress("5"), 2021, 3);
    UserDCMgr::Reset();
    SetTrophy(2021, 3, 7);
    EXPECT_EQ(UserDCMgr::GetDCProgress(2021, 3), Progress("331"));
    // Storing the generated progress must not wipe the difficulty that was already in the pair.
    EXPECT_EQ(DCData::ReadData(2021, 3), (std::array<std::string, 2>{Progress("331"), Progress("5")}));
    // Wins are days with at least one star, not stars: 3, 3 and 1 make 7 stars but 3 wins.
    EXPECT_EQ(UserDCMgr::CalculateWinsForMonth(2021, 3), 3);
}

TEST_F(DailyChallengeProgress, TextHelpers) {
    EXPECT_FALSE(UserDCMgr::HasAnyProgress(""));
    EXPECT_FALSE(UserDCMgr::HasAnyProgress("x"));
    EXPECT_FALSE(UserDCMgr::HasAnyProgress(DCData::DEFAULT_MONTH_TEXT));
    EXPECT_TRUE(UserDCMgr::HasAnyProgress(Progress("01")));
    // Stars are the sum of the digits: 3 + 1 + 2 + 3 = 9.
    EXPECT_EQ(UserDCMgr::GetTotalStars(Progress("3120003")), 9);
    // February 2026 has 28 days: digits past them are not wins.
    EXPECT_EQ(UserDCMgr::CountWinsFromProgress(Progress(std::string(31, '1')), 2026, 2), 28);
    // A text shorter than the month counts only the days it has.
    EXPECT_EQ(UserDCMgr::CountWinsFromProgress("x1", 2026, 2), 1);
    EXPECT_EQ(UserDCMgr::CountWinsFromProgress("x", 2026, 2), 0);
}

TEST_F(DailyChallengeProgress, ReplaceIfHigher) {
    struct Case {
        std::string input;
        int index;
        char value;
        bool force;
        std::string expected;
    };
    // The index is the day, since x is at 0. A lower or equal digit changes nothing unless force
    // is set. "x300" ends at index 3, so 4 and -1 are outside: the text comes back unchanged, even
    // with force, and the error checked below is reported.
    const Case cases[] = {{"x000", 1, '2', false, "x200"}, {"x300", 1, '2', false, "x300"},
                          {"x300", 1, '2', true, "x200"},  {"x300", 1, '3', false, "x300"},
                          {"x300", 4, '3', false, "x300"}, {"x300", -1, '3', true, "x300"}};
    for (const Case& c : cases) {
        EXPECT_EQ(UserDCMgr::ReplaceIfHigher(c.input, c.index, c.value, c.force), c.expected)
            << c.input << " " << c.index << " " << c.value;
    }
    EXPECT_TRUE(pexla_test::ReportLog::Has(log.errors, "Index is out of range!"));
}

TEST_F(DailyChallengeProgress, FirstWinOfDayFive) {
    UserDCMgr::UpdateDCProgress(20261205, 2);
    EXPECT_EQ(UserDCMgr::GetDCProgress(2026, 12), Progress("00002"));
    EXPECT_EQ(DCData::ReadData(2026, 12)[0], Progress("00002"));
    EXPECT_EQ(UserMgr::GetStars(kDC), 2);
    // The pair is the won mark and the stars: not won yet, 2 stars.
    EXPECT_EQ(UserDCMgr::GetDailyChallengeTrophyData(2026, 12), (std::array<int, 2>{0, 2}));
    EXPECT_TRUE(UserDCMgr::HasDCtoSync());
    EXPECT_EQ(UserDCMgr::GetTotalTrophyCount(), 0);
    // An unfinished month must not create the kind keys. Until one of them exists the total is
    // read as gold, so an early key would end that reading.
    EXPECT_FALSE(Stored(UserDCMgr::SP_DC_TROPHIES_GOLD));
    EXPECT_FALSE(Stored(UserDCMgr::SP_DC_TROPHIES_SILVER));
    EXPECT_FALSE(Stored(UserDCMgr::SP_DC_TROPHIES_BRONZE));

    // Only an improvement counts, so the 2 stars stay and the star total isn't raised again.
    UserDCMgr::UpdateDCProgress(20261205, 1);  // A worse replay changes nothing.
    EXPECT_EQ(UserDCMgr::GetDCProgress(2026, 12), Progress("00002"));
    EXPECT_EQ(UserMgr::GetStars(kDC), 2);
}

TEST_F(DailyChallengeProgress, LastDayWonOnceCountsOneTrophyAndAReplayNone) {
    // Days 1 to 30 of a 31-day month are won with 3 stars each, and the trophy value is set to the
    // matching 90. One day is left to finish the month.
    DCData::SaveData(Progress(std::string(30, '3')), DCData::DEFAULT_MONTH_TEXT, 2026, 3);
    SetTrophy(2026, 3, 90);
    UserDCMgr::UpdateDCProgress(20260331, 3);
    // 90 + 3 stars plus the won mark of 100. 93 is 3 for each of the 31 days, which makes it gold.
    EXPECT_EQ(Value(2026, 3), 193);
    EXPECT_EQ(UserDCMgr::GetTotalTrophyCount(), 1);
    EXPECT_EQ(UserDCMgr::GetTrophyCount(Kind::GOLD), 1);

    // The month is already won, so finishing its last day again must not count a second trophy or
    // lower the first.
    UserDCMgr::UpdateDCProgress(20260331, 1);
    EXPECT_EQ(UserDCMgr::GetDCProgress(2026, 3), Progress(std::string(31, '3')));
    EXPECT_EQ(Value(2026, 3), 193);
    EXPECT_EQ(UserDCMgr::GetTotalTrophyCount(), 1);
    EXPECT_EQ(UserDCMgr::GetTrophyCount(Kind::GOLD), 1);
}

TEST_F(DailyChallengeProgress, ImprovingAnEarlierDayMovesTheCounterToTheNewKind) {
    for (int day = 1; day <= 30; ++day)
        UserDCMgr::UpdateDCProgress(20261100 + day, 1);
    // 30 days with 1 star each: the last win completes November and adds the 100.
    EXPECT_EQ(Value(2026, 11), 130);
    EXPECT_EQ(UserDCMgr::GetTrophyCount(Kind::BRONZE), 1);
    EXPECT_EQ(UserDCMgr::GetTotalTrophyCount(), 1);

    UserDCMgr::UpdateDCProgress(20261105, 3);
    // Day 5 goes from 1 to 3 stars, so the month has 32. One star for each day was bronze;
    // anything between that and 3 a day is silver, so the trophy changes kind while the total
    // stays at 1.
    EXPECT_EQ(Value(2026, 11), 132);
    EXPECT_EQ(UserDCMgr::GetTrophyCount(Kind::BRONZE), 0);
    EXPECT_EQ(UserDCMgr::GetTrophyCount(Kind::SILVER), 1);
    EXPECT_EQ(UserDCMgr::GetTotalTrophyCount(), 1);
    EXPECT_EQ(UserMgr::GetStars(kDC), 32);
}

TEST_F(DailyChallengeProgress, CountersFollowTheHigherValueTheTextKeeps) {
    // The server's copy holds the month at 90 stars (gold); this device has 30.
    DCData::SaveData(Progress(std::string(30, '1')), DCData::DEFAULT_MONTH_TEXT, 2026, 11);
    SetTrophy(2026, 11, 190);
    // The counters are set by hand to match the gold month, as SetTrophy touches only the text.
    UserDCMgr::SetTotalTrophyCount(1);
    UserDCMgr::SetTrophyCount(Kind::GOLD, 1);
    // Day 2 rises from 1 to 2, which makes 31 stars by this device's own progress: silver if
    // counted alone. The stored 190 is higher and stays, so the kind has to come from it.
    UserDCMgr::UpdateDCProgress(20261102, 2);
    EXPECT_EQ(Value(2026, 11), 190);
    EXPECT_EQ(UserDCMgr::GetTrophyCount(Kind::GOLD), 1);
    EXPECT_EQ(UserDCMgr::GetTrophyCount(Kind::SILVER), 0);
    EXPECT_EQ(UserDCMgr::GetTotalTrophyCount(), 1);
}

TEST_F(DailyChallengeProgress, CounterKinds) {
    struct Case {
        int year, month, stars;
        Kind expected;
    };
    // In a 30-day month exactly 30 stars is bronze and 90 or more is gold. Everything else is
    // silver, even 29, which is below one star a day. February's bronze mark moves to 28 with its
    // length.
    const Case cases[] = {{2026, 11, 45, Kind::SILVER}, {2026, 11, 30, Kind::BRONZE},
                          {2026, 11, 90, Kind::GOLD},   {2026, 11, 91, Kind::GOLD},
                          {2026, 11, 29, Kind::SILVER}, {2026, 2, 28, Kind::BRONZE}};
    for (const Case& c : cases)
        EXPECT_EQ(UserDCMgr::GetTrophyType(c.year, c.month, c.stars), c.expected) << c.stars;

    // A won month before 2026 counts gold whatever its stars.
    UserDCMgr::SetDailyChallengeTrophyData(2025, 11, 145);
    EXPECT_EQ(UserDCMgr::GetTrophyCount(Kind::GOLD), 1);
    EXPECT_EQ(UserDCMgr::GetTrophyCount(Kind::SILVER), 0);
}

TEST_F(DailyChallengeProgress, CountsBeforeTheKindKeysExist) {
    // With no kind key stored, the whole total is taken as gold.
    UserDCMgr::SetTotalTrophyCount(4);
    EXPECT_EQ(UserDCMgr::GetTrophyCount(Kind::GOLD), 4);
    EXPECT_EQ(UserDCMgr::GetTrophyCount(Kind::SILVER), 0);
    // The first kind key ends that reading: gold then has no key of its own and drops from 4 to 0.
    UserDCMgr::AddTrophy(Kind::SILVER);
    EXPECT_EQ(TavrinPrefs::GetInt(UserDCMgr::SP_DC_TROPHIES_SILVER, -1), 1);
    EXPECT_EQ(UserDCMgr::GetTrophyCount(Kind::GOLD), 0);  // Now the kinds are kept apart.
    // Taking away from an empty counter stops at 0 and doesn't go negative.
    UserDCMgr::RemoveTrophy(Kind::BRONZE);
    EXPECT_EQ(UserDCMgr::GetTrophyCount(Kind::BRONZE), 0);
}

TEST_F(DailyChallengeProgress, DifficultyOfAPastMonthLeavesTheCachedCurrentMonthAlone) {
    DCData::SaveData(Progress("1"), Progress("2"), 2026, 12);
    DCData::SaveData(Progress("33"), DCData::DEFAULT_MONTH_TEXT, 2026, 11);
    EXPECT_EQ(UserDCMgr::GetDCProgress(2026, 12), Progress("1"));  // The cache holds December.

    // This goes to the file's November pair while December is cached. Using the cache here would
    // put December's progress into November or overwrite December.
    UserDCMgr::UpdateDCDifficulty(20261103, DifficultyMgr::Difficulty::VERY_HARD);
    EXPECT_EQ(DCData::ReadData(2026, 11), (std::array<std::string, 2>{Progress("33"), Progress("004")}));
    EXPECT_EQ(DCData::ReadData(2026, 12), (std::array<std::string, 2>{Progress("1"), Progress("2")}));

    // Difficulty holds the latest play, unlike stars, which only go up.
    UserDCMgr::UpdateDCDifficulty(20261103, DifficultyMgr::Difficulty::EASY);  // Lower replaces higher.
    EXPECT_EQ(UserDCMgr::GetDCDifficulty(2026, 11), Progress("001"));
    EXPECT_EQ(DCData::ReadData(2026, 11)[1], Progress("001"));
}

TEST_F(DailyChallengeProgress, MergesTheServersTrophiesUpToTheCurrentMonth) {
    SetTrophy(2020, 8, 120);  // Position 0: a month the server has lower.
    SetTrophy(2020, 11, 150);
    // Clears the flags the set-up may have raised, so a raised flag at the end comes from the
    // merge.
    UserDCMgr::ClearSyncFlags();
    // The server: higher August, lower November, January 2026 won with 31 stars, and months beyond today.
    std::u16string cloud(80, u'\0');
    cloud[0] = 190;
    cloud[3] = 110;
    cloud[65] = 131;
    cloud[66] = 40;
    cloud[79] = 150;
    // Month 0 with an empty progress text leaves only the trophies to merge.
    UserDCMgr::SyncDailyChallenge(0, "", UserDCMgr::EncodeTrophyText(cloud));

    const std::u16string local = UserDCMgr::GetRawTrophyData();
    // Positions 0 to 76 make 77 entries, so the server's entry 79, March 2027, is cut off.
    ASSERT_EQ(local.size(), 77u);  // Up to December 2026 only.
    // Each month takes the higher of the two values: the server's for August 2020, this device's
    // for November 2020.
    EXPECT_EQ(local[0], 190);
    EXPECT_EQ(local[3], 150);
    EXPECT_EQ(local[65], 131);
    EXPECT_EQ(local[66], 40);
    // Three months carry the won mark: August and November 2020 and January 2026. The two from
    // 2020 count as gold whatever their stars, and January's 31 stars in 31 days are bronze.
    // February's 40 isn't won.
    EXPECT_EQ(UserDCMgr::GetTotalTrophyCount(), 3);
    EXPECT_EQ(UserDCMgr::GetTrophyCount(Kind::GOLD), 2);
    EXPECT_EQ(UserDCMgr::GetTrophyCount(Kind::BRONZE), 1);
    EXPECT_EQ(UserDCMgr::GetTrophyCount(Kind::SILVER), 0);
    // The stars are summed without the won marks, 211 in all.
    EXPECT_EQ(UserMgr::GetStars(kDC), 90 + 50 + 31 + 40);
    // Progress generated for every month with trophy data: August 31 days, November 30, January 31 and
    // February's 40 stars over 14 days.
    EXPECT_EQ(UserStatsMgr::GetWon(kDC), 31 + 30 + 31 + 14);
    EXPECT_EQ(DCData::ReadData(2026, 1)[0], Progress(std::string(31, '1')));
    EXPECT_TRUE(UserDCMgr::HasDCtoSync());

    // The month this device is ahead in waits for the next upload.
    EXPECT_EQ(TavrinPrefs::GetString(UserDCMgr::SP_DC_TROPHIES_SYNC, ""),
              "3|" + UserDCMgr::EncodeTrophyText(std::u16string(1, char16_t{150})));
    EXPECT_EQ(
        UserDCMgr::GetDCTrophiesToSync(),
        (std::array<std::string, 2>{"3", UserDCMgr::EncodeTrophyText(std::u16string(1, char16_t{150}))}));
    UserDCMgr::ClearSyncFlags();
    EXPECT_FALSE(UserDCMgr::HasDCtoSync());
}

TEST_F(DailyChallengeProgress, AShorterServerTextPadsTheMergeAndRaisesTheUploadFlag) {
    SetTrophy(2020, 9, 50);
    UserDCMgr::ClearSyncFlags();
    // The server's text covers August 2020 only. September exists just on this device, so it is
    // kept and becomes the pending month at position 1.
    UserDCMgr::SyncDailyChallengeTrophies(UserDCMgr::EncodeTrophyText(u"\x0001"));
    EXPECT_EQ(UserDCMgr::GetRawTrophyData(), (std::u16string{1, 50}));
    EXPECT_TRUE(UserDCMgr::HasDCtoSync());
    EXPECT_EQ(TavrinPrefs::GetString(UserDCMgr::SP_DC_TROPHIES_SYNC, ""), "1|2");  // Code 50 is "2".
}

TEST_F(DailyChallengeProgress, UploadWithoutAPendingPairSendsTheStarsWithoutTheWonMark) {
    // December 2026 is the current month, position 76. With no pending pair the value is reduced
    // to its stars, 140 to 40, unlike the pending 150 in the merge test, which went out whole.
    SetTrophy(2026, 12, 140);
    EXPECT_EQ(UserDCMgr::GetDCTrophiesToSync(), (std::array<std::string, 2>{"76", "("}));  // Code 40.
}

TEST_F(DailyChallengeProgress, MergesTheCurrentMonthsProgressUpToToday) {
    DCData::SaveData(Progress("1000"), DCData::DEFAULT_MONTH_TEXT, 2026, 12);
    UserDCMgr::ClearSyncFlags();
    // Merged day by day with the higher digit winning: 1 against 0, 0 against 3, a letter read as
    // 0, then 0 against 2, which gives 1302.
    std::string cloud = Progress("03z2");
    cloud[28] = '3';  // After today, the 27th: never taken.
    UserDCMgr::SyncDailyChallenge(202612, cloud, "");
    EXPECT_EQ(UserDCMgr::GetDCProgress(2026, 12), Progress("1302"));
    // Only the stars gained in the merge are added, 3 + 2. The star on day 1 was written straight
    // into the file and isn't counted here.
    EXPECT_EQ(UserMgr::GetStars(kDC), 5);
    // This device is ahead on day 1, so the merged month has to go back to the server.
    EXPECT_TRUE(UserDCMgr::HasDCtoSync());

    UserDCMgr::SyncDailyChallenge(202611, Progress("3333"), "");  // Another month: ignored.
    EXPECT_EQ(UserDCMgr::GetDCProgress(2026, 12), Progress("1302"));
    EXPECT_EQ(DCData::ReadData(2026, 11)[0], DCData::DEFAULT_MONTH_TEXT);
}

TEST_F(DailyChallengeProgress, MergeReadsDamagedAndForeignMonthLinesAsEmpty) {
    SetTrophy(2020, 8, 131);
    SetTrophy(2020, 10, 9);
    SetTrophy(2020, 11, 12);
    DCData::SaveData(Progress("2"), Progress("3"), 2020, 9);     // Kept as it is.
    DCData::SaveData(Progress("111"), Progress("1"), 2020, 12);  // Copied below as October's line.
    // The file has one line per month in the order of the trophy positions, August 2020 first, so
    // index 2 is October and 3 is November.
    std::vector<std::string> lines = *SaveFileLines::Read(DCData::fullPathName());
    lines.resize(5);
    // December's line is valid in itself but belongs to a different month, so October must read as
    // empty.
    lines[2] = lines[4];             // Another month's line.
    lines[3] = "not a cipher text";  // Damaged.
    lines[4].clear();
    SaveFileLines::Write(DCData::fullPathName(), lines);
    // Reset drops the trophy text along with what was read from the file before it was altered, so
    // the trophies are set again after it.
    UserDCMgr::Reset();
    SetTrophy(2020, 8, 131);
    SetTrophy(2020, 10, 9);
    SetTrophy(2020, 11, 12);

    // The server brings nothing higher; the call is made for the progress it fills in from this
    // device's own trophies.
    UserDCMgr::SyncDailyChallengeTrophies(UserDCMgr::EncodeTrophyText(u"\0"));
    EXPECT_TRUE(log.Contains("Year: 2020 Month:11"));
    EXPECT_EQ(DCData::ReadData(2020, 8)[0], Progress(std::string(31, '1')));
    EXPECT_EQ(DCData::ReadData(2020, 9), (std::array<std::string, 2>{Progress("2"), Progress("3")}));
    // 9 stars of an unfinished month become three days of 3, and November's 12 become four.
    EXPECT_EQ(DCData::ReadData(2020, 10)[0], Progress("333"));
    EXPECT_EQ(DCData::ReadData(2020, 11)[0], Progress("3333"));
    // September has no trophy data, yet its one stored win counts too: 39 in all.
    EXPECT_EQ(UserStatsMgr::GetWon(kDC), 31 + 1 + 3 + 4);
}

TEST_F(DailyChallengeProgress, NormalizesLegacyProgress) {
    struct Case {
        std::string raw;
        bool ok;
        std::string expected;
    };
    // The text needs an x and at least one day after it. Characters other than 0 to 3 turn into 0
    // in place, so later days keep their position: "1a4-3" becomes 10003. Anything past day 31 is
    // cut.
    const Case cases[] = {{"", false, ""},
                          {"x", false, ""},
                          {"y123", false, ""},
                          {"x123", true, Progress("123")},
                          {"x1a4-3", true, Progress("10003")},
                          {"x" + std::string(40, '2'), true, Progress(std::string(31, '2'))}};
    for (const Case& c : cases) {
        // A marker value, to show that a rejected text leaves the output as it was.
        std::string normalized = "untouched";
        EXPECT_EQ(UserDCMgr::TryNormalizeLegacyDCProgress(c.raw, normalized), c.ok) << c.raw;
        EXPECT_EQ(normalized, c.ok ? c.expected : "untouched") << c.raw;
    }
}

TEST_F(DailyChallengeProgress, LegacyImportMovesTheOldMonthOnce) {
    // November has a difficulty but no progress, so the import may fill in the progress and must
    // keep the difficulty.
    DCData::SaveData(DCData::DEFAULT_MONTH_TEXT, Progress("4"), 2026, 11);
    TavrinPrefs::SetString(UserDCMgr::SP_DC_PROGRESS, "202611|x12a3", true);
    EXPECT_TRUE(UserDCMgr::MigrateLegacyCurrentMonthProgressIfNeeded());
    EXPECT_EQ(DCData::ReadData(2026, 11), (std::array<std::string, 2>{Progress("1203"), Progress("4")}));
    EXPECT_FALSE(Stored(UserDCMgr::SP_DC_PROGRESS));
    EXPECT_TRUE(UserDCMgr::HasDCtoSync());
    EXPECT_TRUE(pexla_test::ReportLog::Has(log.lines,
                                           "Migrated legacy DC progress from spus_0330 to DCData (202611)."));
    // The first import removed the old key, so a second call finds nothing to do.
    EXPECT_FALSE(UserDCMgr::MigrateLegacyCurrentMonthProgressIfNeeded());

    // A month that already has progress keeps it, and the old key stays.
    TavrinPrefs::SetString(UserDCMgr::SP_DC_PROGRESS, "202611|x3333", true);
    EXPECT_FALSE(UserDCMgr::MigrateLegacyCurrentMonthProgressIfNeeded());
    EXPECT_TRUE(Stored(UserDCMgr::SP_DC_PROGRESS));
    EXPECT_EQ(DCData::ReadData(2026, 11)[0], Progress("1203"));

    // In turn: empty, no bar, a month that isn't a number, month 13, a year out of range, and a
    // text without the x.
    for (const char* bad : {"", "202611", "abc|x1", "202613|x1", "189912|x1", "202611|y11"}) {
        TavrinPrefs::SetString(UserDCMgr::SP_DC_PROGRESS, bad, true);
        EXPECT_FALSE(UserDCMgr::MigrateLegacyCurrentMonthProgressIfNeeded()) << bad;
    }
    // A month the calendar never had: reported, nothing stored.
    TavrinPrefs::SetString(UserDCMgr::SP_DC_PROGRESS, "202001|x1", true);
    EXPECT_FALSE(UserDCMgr::MigrateLegacyCurrentMonthProgressIfNeeded());
    EXPECT_TRUE(log.Contains("Legacy DC progress migration"));
}

TEST_F(DailyChallengeProgress, LegacyCounterRebuild) {
    EXPECT_FALSE(UserDCMgr::RebuildLegacyTrophyCountersAfterMigration());  // Nothing stored.
    // 81 entries reach April 2027 at position 80, four months past the current 76.
    std::u16string text(81, u'\0');
    text[0] = 190;
    text[1] = 50;
    text[65] = 131;  // January 2026, 31 stars: bronze.
    text[66] = 184;  // February 2026, 84 stars: gold.
    text[80] = 150;  // After the device's month: not counted.
    // Written straight to the stored key, so the counters know nothing of it until the rebuild.
    TavrinPrefs::SetString(UserDCMgr::SP_DC_TROPHIES, UserDCMgr::EncodeTrophyText(text), true);
    // A wrong total, to show that the rebuild replaces the counters and doesn't add to them.
    UserDCMgr::SetTotalTrophyCount(9);
    EXPECT_TRUE(UserDCMgr::RebuildLegacyTrophyCountersAfterMigration());
    // Positions 0, 65 and 66 are won. The 50 at position 1 has no won mark, and the 150 at 80 is
    // past the current month.
    EXPECT_EQ(UserDCMgr::GetTotalTrophyCount(), 3);
    EXPECT_EQ(UserDCMgr::GetTrophyCount(Kind::GOLD), 2);
    EXPECT_EQ(UserDCMgr::GetTrophyCount(Kind::BRONZE), 1);
    EXPECT_EQ(UserDCMgr::GetTrophyCount(Kind::SILVER), 0);
    EXPECT_TRUE(
        pexla_test::ReportLog::Has(log.lines, "DC trophies raw loaded len=81 previewAscii=190|50|0|0|"));
}

TEST_F(DailyChallengeProgress, TrophyTextWithCodeZeroCharactersSurvivesARestart) {
    // Zeros at the start, in the middle and at the end: a store that treats 0 as the end of a text
    // would lose the 150 and the 37.
    const std::u16string text = {0, 0, 150, 0, 37, 0};
    UserDCMgr::SetRawTrophyData(text);
    // Written out before the backend is reset, as the next read must come from what was saved and
    // not from memory.
    TavrinPrefs::Save();
    platform::PreferenceBackend::ResetForTest();  // What a new run reads.
    EXPECT_EQ(UserDCMgr::GetRawTrophyData(), text);
    EXPECT_EQ(UserDCMgr::GetDailyChallengeTrophyData(2020, 10), (std::array<int, 2>{1, 50}));
    // The leading zeros are skipped: position 2, October 2020, is the first month with a value,
    // returned as year and month in one number.
    EXPECT_EQ(UserDCMgr::GetOldestTrophyYearMonth(), 202010);
}

TEST_F(DailyChallengeProgress, ResetLeavesTheMonthFileAndTheOldProgress) {
    UserDCMgr::UpdateDCProgress(20261201, 3);
    TavrinPrefs::SetString(UserDCMgr::SP_DC_PROGRESS, "202611|x1", true);
    UserDCMgr::Reset();
    EXPECT_FALSE(Stored(UserDCMgr::SP_DC_TROPHIES));
    EXPECT_FALSE(UserDCMgr::HasDCtoSync());
    EXPECT_TRUE(Stored(UserDCMgr::SP_DC_PROGRESS));
    EXPECT_EQ(DCData::ReadData(2026, 12)[0], Progress("3"));
    // After Reset the text reads as a single zero, one month without data, and not as an empty
    // string.
    EXPECT_EQ(UserDCMgr::GetRawTrophyData(), std::u16string(1, u'\0'));
}

TEST_F(DailyChallengeProgress, BadLevelIdsAndDamagedTextsAreReported) {
    // Three kinds of bad id: a day 32, a month before August 2020, and an id one digit short. Each
    // is reported and adds no stars.
    UserDCMgr::UpdateDCProgress(20261232, 3);
    UserDCMgr::UpdateDCProgress(20200731, 3);
    UserDCMgr::UpdateDCDifficulty(2026121, DifficultyMgr::Difficulty::EASY);
    EXPECT_TRUE(log.Contains("UserDCMgr.UpdateDCProgress"));
    EXPECT_TRUE(log.Contains("UserDCMgr.UpdateDCDifficulty"));
    EXPECT_EQ(UserMgr::GetStars(kDC), 0);

    // A valid four-byte UTF-8 character that needs two UTF-16 units, so it can't be one month's
    // value. The read reports it and gives zeros.
    TavrinPrefs::SetString(UserDCMgr::SP_DC_TROPHIES, "\xF0\x9F\x8F\x86", true);  // Past 16 bits.
    EXPECT_EQ(UserDCMgr::GetDailyChallengeTrophyData(2020, 8), (std::array<int, 2>{0, 0}));
    EXPECT_TRUE(log.Contains("GetDailyChallengeTrophyData"));
}

TEST_F(DailyChallengeProgress, TestBuildTrophyPanelUnlocksOldMonths) {
    SetTrophy(2020, 9, 140);
    // The setting is global, so it is kept here and put back at the end for the tests that follow.
    const int saved = DebugMgr::DC_TROPHY_MIN_UNLOCKED_TROPHY;
    DebugMgr::DC_TROPHY_MIN_UNLOCKED_TROPHY = 202010;
    // The shown stars are checked as a range, so the call is repeated to give a stray value the
    // chance to appear. August has 31 days: 33 to 92 lies above bronze at 31 and below gold at 93.
    for (int i = 0; i < 20; ++i) {
        const std::array<int, 2> shown = UserDCMgr::GetTrophyPanelData(2020, 8);
        EXPECT_EQ(shown[0], 1);
        EXPECT_GE(shown[1], 33);
        EXPECT_LE(shown[1], 92);
    }
    EXPECT_EQ(UserDCMgr::GetTrophyPanelData(2020, 9), (std::array<int, 2>{1, 40}));  // Won: as stored.
    // November 2020 is later than the setting's October and has no data of its own, so it stays
    // locked.
    EXPECT_EQ(UserDCMgr::GetTrophyPanelData(2020, 11), (std::array<int, 2>{0, 0}));  // After the setting.
    Tavrin::TEST_MODE = false;  // The shipped build shows what is stored.
    EXPECT_EQ(UserDCMgr::GetTrophyPanelData(2020, 8), (std::array<int, 2>{0, 0}));
    DebugMgr::DC_TROPHY_MIN_UNLOCKED_TROPHY = saved;
}

}  // namespace
