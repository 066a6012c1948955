// Badges: the holders by coins and coin mode, years across the creation day, the record's loading and its
// damaged forms, the server merge, the anniversary advance, the first-month badges and what the profile
// shows of each badge.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "challenges/UserDCMgr.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/UserData.h"
#include "engine/ui/Resources.h"
#include "platform/Clock.h"
#include "platform/Culture.h"
#include "platform/PreferenceBackend.h"
#include "progress/BadgeMgr.h"
#include "progress/GemsHelper.h"
#include "progress/UserMgr.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/progress/ProgressTestSupport.h"

namespace {

using Id = BadgeMgr::BadgeId;
using pexla_test::ReportLog;
using pexla_test::SetNowUtc;

// The fallback text matches no record, so a comparison with an expected record fails plainly when
// nothing was ever stored.
std::string Record() {
    return TavrinPrefs::GetString(BadgeMgr::SP_BADGES, "<none>");
}

// The mark counts by the presence of its key, not by its value. A test that wants to see a new
// mark must therefore delete the key first.
bool MarkedForUpload() {
    return platform::PreferenceBackend::Instance().HasKey(BadgeMgr::SP_BADGES_TO_SYNC);
}

// Stores the number unchecked, so the years test can also feed it values that are no date, such as
// 20231301 or a negative one.
void SetCreationDate(int yyyymmdd) {
    TavrinPrefs::SetInt(UserMgr::SP_CREATION_DATE, yyyymmdd, true);
}

// Only the legacy mode is written as a value here; the other mode is the cleared key. Every call
// sets one or the other, so a mode left by an earlier case cannot leak into the next one.
void SetCoins(int coins, bool legacyMode) {
    TavrinPrefs::SetInt(UserMgr::SP_USER_COINS, coins, true);
    if (legacyMode)
        TavrinPrefs::SetInt(GemsHelper::SP_COINS_MODE, GemsHelper::COIN_MODE_LEGACY, true);
    else
        GemsHelper::ClearCoinMode();
}

// A trophy text whose first month (August 2020) has the given trophy value, through its owner, which
// caches the text.
void StoreFirstMonthTrophy(int value) {
    // The text holds one UTF-16 unit per month, so a single unit covers August 2020 alone and
    // September already lies beyond its end. The value carries both facts about the month: 183
    // reads back as won with 83 stars, while 80 is stars without a win.
    UserDCMgr::SetRawTrophyData(std::u16string(1, static_cast<char16_t>(value)));
}

// Pins what badge dates and texts depend on: the server time, both time zones and the culture. The
// constructor does not reset coins, creation date, trophy text or event history, so a test that
// depends on particular values there writes them itself.
struct BadgeFixture : ::testing::Test {
    BadgeFixture() {
        // Static state a previous test of the same process may have left.
        BadgeMgr::ClearLocalState();
        // Zero stands for no known server time, which leaves the device clock in charge. Without
        // this reset a server time set by another test would override the date given to SetNowUtc.
        Tavrin::serverTime = 0;
        Tavrin::serverTimeZoneOffsetMinutes = 0;
        Tavrin::serverTimeZoneOffsetLoaded = false;
        // With a zero offset the device's local date equals the UTC date the tests set, whatever
        // zone the machine runs in.
        platform::DeviceClock::SetFixedLocalOffsetMinutes(0);
        platform::Culture::SetCurrent("en-US");
    }
    // The offset is process-wide, so the override is lifted again for tests that do not use this
    // fixture.
    ~BadgeFixture() override { platform::DeviceClock::SetFixedLocalOffsetMinutes(std::nullopt); }
};

}  // namespace

TEST_F(BadgeFixture, CoinBadgesFollowTheBalanceAndTheCoinMode) {
    struct Case {
        int coins;
        bool legacyMode;
        bool gold;
        bool transmutation;
        const char* record;  // After the grant.
    };
    // A balance in the legacy coin mode counts against the wallet's cap of 30; outside it, 60 coins make
    // golden legacy and anything less a transmutation. The grant clears the mode in every case, and the
    // record it leaves is the answer: a small legacy balance holds neither badge afterwards.
    const std::vector<Case> cases = {
        {45, true, true, false, "1|0|45|0|0|0|0"},  {45, false, false, true, "1|0|0|0|0|1|0"},
        {60, false, true, false, "1|0|60|0|0|0|0"}, {25, true, false, false, "1|0|0|0|0|0|0"},
        {31, true, true, false, "1|0|31|0|0|0|0"},  {30, true, false, false, "1|0|0|0|0|0|0"},
        {0, false, false, false, "1|0|0|0|0|0|0"},  {59, false, false, true, "1|0|0|0|0|1|0"},
        {1, true, false, false, "1|0|0|0|0|0|0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        SCOPED_TRACE(c.legacyMode);
        BadgeMgr::ClearLocalState();
        // Coins and mode must be in place before the grant, because the grant reads the mode and
        // then clears it. With 45 coins in legacy mode, 45 is above 30 and the third cell keeps
        // the amount; with the mode cleared, 45 is below 60 and the sixth cell becomes 1.
        SetCoins(c.coins, c.legacyMode);
        BadgeMgr::GrantLegacyBadgesFromCoins(c.coins);
        EXPECT_EQ(Record(), c.record);
        EXPECT_FALSE(GemsHelper::IsLegacyMode());
        // These answers come after the mode is gone, so they cannot come from the live coin rules.
        // For 25 legacy coins the live rules would now see a small balance outside legacy mode and
        // answer transmutation, yet the record says neither.
        EXPECT_EQ(BadgeMgr::HasBadge(Id::GoldLegacy), c.gold);
        EXPECT_EQ(BadgeMgr::HasBadge(Id::Transmutation), c.transmutation);
        EXPECT_TRUE(MarkedForUpload());  // The first build of the record is uploaded.
    }
}

TEST_F(BadgeFixture, BeforeAnyGrantTheLiveCoinRulesDecide) {
    struct Case {
        int coins;
        bool legacyMode;
        bool gold;
        bool transmutation;
    };
    for (const Case& c : {Case{45, true, true, false}, Case{45, false, false, true},
                          Case{20, true, false, false}, Case{0, false, false, false}}) {
        SCOPED_TRACE(c.coins);
        // Dropping the record first keeps one left by the previous case from answering for this
        // case's coins.
        BadgeMgr::ClearLocalState();
        SetCoins(c.coins, c.legacyMode);
        EXPECT_EQ(BadgeMgr::HasBadge(Id::GoldLegacy), c.gold);
        EXPECT_EQ(BadgeMgr::HasBadge(Id::Transmutation), c.transmutation);
    }
}

TEST_F(BadgeFixture, YearsCountWholeYearsUpToTheCreationDay) {
    struct Case {
        int created;
        int year, month, day;
        int years;
    };
    // The year difference counts in full only once the creation day is reached: 20230520 gives 0
    // on 19 May 2024 and 1 a day later. Six digits stand for the first of their month, so 202305
    // turns on 1 May. A 29 February date turns on 1 March in a common year, and a creation date in
    // the future gives 0 rather than a negative count.
    const std::vector<Case> cases = {
        {20230520, 2024, 5, 19, 0},
        {20230520, 2024, 5, 20, 1},
        {20230520, 2026, 5, 19, 2},
        {20230520, 2026, 12, 27, 3},
        {202305, 2024, 4, 30, 0},
        {202305, 2024, 5, 1, 1},
        {20240229, 2025, 2, 28, 0},
        {20240229, 2025, 3, 1, 1},
        {20270101, 2026, 12, 27, 0},
        // No calendar date, or not 6 or 8 digits: no years, never a failure.
        {20231301, 2026, 12, 27, 0},
        {20230532, 2026, 12, 27, 0},
        {20230231, 2026, 12, 27, 0},
        {2023, 2026, 12, 27, 0},
        {202313, 2026, 12, 27, 0},
        {-20230520, 2026, 12, 27, 0},
    };
    ReportLog log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.created);
        SetCreationDate(c.created);
        SetNowUtc(c.year, c.month, c.day);
        EXPECT_EQ(BadgeMgr::GetYearsPlayed(), c.years);
        // State is not cleared between cases, and the expected answer falls from true to false
        // after the fourth one. The badge therefore has to follow the creation date and today's
        // date, not what an earlier case left behind.
        EXPECT_EQ(BadgeMgr::HasBadge(Id::Years), c.years > 0);
    }
    // Malformed dates are an accepted input: they give 0 years without an error report.
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(BadgeFixture, YearsFollowTheServerZoneDateWhenTheServerTimeIsKnown) {
    SetCreationDate(20230520);
    // Taken from the device, this date would make 6 years, so using the wrong clock cannot pass
    // for the expected 0 or 1.
    SetNowUtc(2030, 1, 1);  // The device's date is not used once a server time exists.
    Tavrin::SetServerTimeZoneOffsetMinutes(-300);
    Tavrin::SetServerTime(platform::CivilTime{2024, 5, 20, 3}.ToUnixMs());  // 22:00 on the 19th there.
    EXPECT_EQ(BadgeMgr::GetYearsPlayed(), 0);
    // 06:00 UTC less 300 minutes is 01:00 on the 20th in the server's zone, so the creation day
    // has been reached there.
    Tavrin::SetServerTime(platform::CivilTime{2024, 5, 20, 6}.ToUnixMs());
    EXPECT_EQ(BadgeMgr::GetYearsPlayed(), 1);
}

TEST_F(BadgeFixture, HasBadgeLoadsTheStoredRecord) {
    // A fresh run: the record is on disk and nothing has loaded it yet.
    TavrinPrefs::SetString(BadgeMgr::SP_BADGES, "1|0|0|0|0|0|1", true);
    // The last cell is the beta badge, which this build does not grant, so a true answer can only
    // come from the stored text.
    EXPECT_TRUE(BadgeMgr::HasBadge(Id::Beta));
    // Loading a record that needs no change leaves nothing to upload.
    EXPECT_FALSE(MarkedForUpload());
}

TEST_F(BadgeFixture, BuildingTheRecordReadsTheLiveRulesWithoutLoadingAgain) {
    SetCreationDate(20230520);
    SetNowUtc(2026, 12, 27);
    SetCoins(12, false);
    UserData::SaveData(R"({"22":[{"Year":2023,"Stars":40}]})", UserData::RowData::EVENT_HISTORY_CLOUD, true);
    StoreFirstMonthTrophy(150);
    EXPECT_TRUE(BadgeMgr::HasBadge(Id::Transmutation));
    // One question about one badge builds every cell: 3 whole years since May 2023, no golden
    // amount, the won first month, the 2023 event, transmutation for 12 coins outside legacy mode,
    // and no beta.
    EXPECT_EQ(Record(), "1|3|0|1|1|1|0");
    EXPECT_TRUE(MarkedForUpload());
    EXPECT_FALSE(BadgeMgr::HasBadge(Id::Beta));
    int years = 0;
    EXPECT_FALSE(BadgeMgr::TryConsumeYearsBadgeAdvance(years));  // A first build is no anniversary.
}

TEST_F(BadgeFixture, AStoredRecordThatDoesNotParseIsReportedAndRebuilt) {
    ReportLog log;
    // The rebuild follows the live coin rules, under which 70 coins outside legacy mode mean
    // transmutation. The limit of 60 that turns such a balance into golden legacy belongs to
    // GrantLegacyBadgesFromCoins.
    SetCoins(70, false);
    TavrinPrefs::SetString(BadgeMgr::SP_BADGES, "1|x|0|0|0|0|1", true);
    BadgeMgr::EnsureBadgesLoaded(false);
    EXPECT_TRUE(log.Contains("stored badge record does not parse"));
    EXPECT_EQ(Record(), "1|0|0|0|0|1|0");  // As if it had been empty: rebuilt from what the player holds.
    EXPECT_TRUE(MarkedForUpload());
    // The stored text had a 1 in the beta cell. One unreadable cell discards the whole record, not
    // just that cell, and a rebuild cannot bring beta back.
    EXPECT_FALSE(BadgeMgr::HasBadge(Id::Beta));
}

TEST_F(BadgeFixture, StoredRecordsAreFittedAndTheCoinBadgesExcludeEachOther) {
    struct Case {
        const char* stored;
        const char* loaded;
        bool marked;
    };
    // When both coin badges are stored, the golden amount wins and the transmutation cell is
    // cleared; that is a change of content and is marked for upload. Raising version 0 to 1,
    // padding a short record with zeros and cutting surplus cells only fit the form, so they set
    // no mark.
    for (const Case& c :
         {Case{"1|0|50|0|0|1|0", "1|0|50|0|0|0|0", true}, Case{"0|0|0|0|0|0|1", "1|0|0|0|0|0|1", false},
          Case{"1|0|0", "1|0|0|0|0|0|0", false}, Case{"1|0|0|0|0|0|1|9|9", "1|0|0|0|0|0|1", false}}) {
        SCOPED_TRACE(c.stored);
        BadgeMgr::ClearLocalState();
        TavrinPrefs::SetString(BadgeMgr::SP_BADGES, c.stored, true);
        BadgeMgr::EnsureBadgesLoaded(false);
        EXPECT_EQ(MarkedForUpload(), c.marked);
        // The stored text is compared only where the load changed a badge. For the other cases the
        // test leaves open whether the fitted form is written back.
        if (c.marked) {
            EXPECT_EQ(Record(), c.loaded);
        }
        EXPECT_EQ(BadgeMgr::HasBadge(Id::Transmutation), false);
    }
}

TEST_F(BadgeFixture, MergeTakesHigherServerCellsAndKeepsHigherLocalOnesForUpload) {
    struct Case {
        const char* name;
        const char* local;
        bool localMarked;
        const char* remote;
        const char* merged;
        bool marked;
    };
    // The creation date gives two years, so the years cell always reloads as 2.
    const std::vector<Case> cases = {
        {"higher beta, lower years", "1|2|0|0|0|0|0", false, "1|1|0|0|0|0|1", "1|2|0|0|0|0|1", false},
        {"higher cell while other local cells are higher", "1|2|80|0|0|0|0", true, "1|0|0|1|0|0|0",
         "1|2|80|1|0|0|0", false},
        {"only local cells higher", "1|2|80|0|0|0|0", false, "1|2|40|0|0|0|0", "1|2|80|0|0|0|0", true},
        {"equal records", "1|2|0|0|0|0|1", true, "1|2|0|0|0|0|1", "1|2|0|0|0|0|1", false},
        {"short server record", "1|2|0|0|0|0|0", false, "1|2|0|0|1", "1|2|0|0|1|0|0", false},
        {"newer record version", "1|2|0|0|0|0|0", false, "2|9|9|9|9|9|9", "1|2|0|0|0|0|0", false},
        {"version 0", "1|2|0|0|0|0|0", false, "0|9|9|9|9|9|9", "1|2|0|0|0|0|0", false},
        {"no text", "1|2|0|0|0|0|0", true, "", "1|2|0|0|0|0|0", true},
        {"no number", "1|2|0|0|0|0|0", false, "1|2|x|0|0|0|1", "1|2|0|0|0|0|0", false},
    };
    SetCreationDate(20240101);
    SetNowUtc(2026, 12, 27);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportLog log;
        BadgeMgr::ClearLocalState();
        TavrinPrefs::SetString(BadgeMgr::SP_BADGES, c.local, true);
        // A mark set beforehand shows what the merge does with it: equal records remove it, while
        // an empty server text leaves it standing.
        if (c.localMarked)
            TavrinPrefs::SetBool(BadgeMgr::SP_BADGES_TO_SYNC, true, true);
        // Cells merge one by one, each keeping the higher value. The mark is decided for the
        // record as a whole: it is set when only local cells are higher, and dropped as soon as
        // one server cell is higher. In the second case the server's 1 in the fourth cell is taken
        // and the mark goes, although the local 80 exceeds the server's 0.
        BadgeMgr::SyncBadges(c.remote);
        EXPECT_EQ(Record(), c.merged);
        EXPECT_EQ(MarkedForUpload(), c.marked);
        // A marked record is handed out whole, not as a difference; without a mark there is no
        // value at all, so a caller can tell that nothing is waiting.
        EXPECT_EQ(BadgeMgr::GetBadgesToSync(),
                  c.marked ? std::optional<std::string>(c.merged) : std::nullopt);
        // A version other than 1 refuses the whole server record, so none of its nines reach the
        // local one. The newer version is also reported, with both version numbers.
        if (std::string(c.name) == "newer record version") {
            EXPECT_TRUE(log.Contains("Badges.Sync: received DB version > app version. Remote=2 Local=1"));
        }
        // The unreadable third cell also keeps the server's beta cell out: a record is merged
        // entirely or not at all.
        if (std::string(c.name) == "no number") {
            EXPECT_TRUE(log.Contains("server badge record does not parse"));
        }
    }
    BadgeMgr::ClearLocalState();
    // Both keys have to disappear, not just become empty, since the upload mark is recognised by
    // its key alone.
    EXPECT_FALSE(platform::PreferenceBackend::Instance().HasKey(BadgeMgr::SP_BADGES));
    EXPECT_FALSE(MarkedForUpload());
}

TEST_F(BadgeFixture, AnAnniversaryIsHeldUntilTheMenuConsumesIt) {
    SetCreationDate(20230520);
    struct Step {
        int year, month, day;
        int advance;  // 0: none waiting.
    };
    // The first step leaves a record with 0 years, against which the next day's 1 is an advance.
    // Between the fourth and fifth steps the count goes from 1 to 3, and this yields a single
    // advance carrying the final 3, not one for each year passed.
    const std::vector<Step> steps = {
        {2024, 5, 19, 0}, {2024, 5, 20, 1}, {2024, 5, 21, 0},
        {2025, 5, 19, 0}, {2026, 6, 1, 3},  {2026, 6, 2, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.year * 10000 + s.month * 100 + s.day);
        SetNowUtc(s.year, s.month, s.day);
        BadgeMgr::RefreshYearsBadge();
        // Starting from -1 proves that the call writes the number even when it returns false: the
        // steps without an advance expect 0.
        int years = -1;
        EXPECT_EQ(BadgeMgr::TryConsumeYearsBadgeAdvance(years), s.advance > 0);
        EXPECT_EQ(years, s.advance);
        EXPECT_FALSE(BadgeMgr::TryConsumeYearsBadgeAdvance(years));  // Consumed once.
    }
    EXPECT_EQ(Record(), "1|3|0|0|0|0|0");
    EXPECT_TRUE(MarkedForUpload());
}

TEST_F(BadgeFixture, FirstMonthBadgesFollowTheTrophyRecordAndTheEventHistory) {
    ReportLog log;
    // Builds the empty record first, so that later changes are the work of the refresh and not of
    // a first build.
    BadgeMgr::EnsureBadgesLoaded(false);
    EXPECT_EQ(Record(), "1|0|0|0|0|0|0");
    // The first build has set the mark. It is removed so that the checks below see only marks set
    // by the refresh.
    TavrinPrefs::DeleteKey(BadgeMgr::SP_BADGES_TO_SYNC);
    StoreFirstMonthTrophy(80);  // Stars, but the month was not won.
    BadgeMgr::RefreshDailyFirstBadgeForSync();
    EXPECT_FALSE(MarkedForUpload());
    StoreFirstMonthTrophy(183);
    EXPECT_EQ(UserDCMgr::GetDailyChallengeTrophyData(2020, 8), (std::array<int, 2>{1, 83}));
    EXPECT_EQ(UserDCMgr::GetDailyChallengeTrophyData(2020, 9),
              (std::array<int, 2>{0, 0}));  // Beyond the text.
    // Has to stand before the July lookup, which does report. A month past the end of the text is
    // merely unplayed and gives zeros silently.
    EXPECT_TRUE(log.errors.empty());
    EXPECT_EQ(UserDCMgr::GetDailyChallengeTrophyData(2020, 7),
              (std::array<int, 2>{0, 0}));  // Before August 2020.
    EXPECT_TRUE(log.Contains("GetMonthPosition() Y:2020 M:7"));
    // A new trophy text does not reach the record by itself; this refresh writes the cell and sets
    // the mark.
    BadgeMgr::RefreshDailyFirstBadgeForSync();
    EXPECT_EQ(Record(), "1|0|0|1|0|0|0");
    EXPECT_TRUE(MarkedForUpload());
    EXPECT_TRUE(BadgeMgr::HasBadge(Id::DailyFirst));

    EXPECT_FALSE(BadgeMgr::HasBadge(Id::EventFirst));
    UserData::SaveData(R"({"22":[{"Year":2024,"Stars":40}]})", UserData::RowData::EVENT_HISTORY_CLOUD, true);
    EXPECT_FALSE(BadgeMgr::HasBadge(Id::EventFirst));  // Another year's Halloween.
    // The cloud row still holds only 2024, so the local row alone earns the badge. No refresh is
    // called in between, which shows that the history is read when the question is asked.
    UserData::SaveData(R"({"22":[{"Year":2023,"Stars":40}]})", UserData::RowData::EVENT_HISTORY_LOCAL, true);
    EXPECT_TRUE(BadgeMgr::HasBadge(Id::EventFirst));
}

TEST_F(BadgeFixture, TheShippedBuildGrantsNoBetaBadge) {
    BadgeMgr::GrantBetaBadgeIfNeeded();
    // Asking also loads the record, so the text checked next exists even if the grant call did
    // nothing.
    EXPECT_FALSE(BadgeMgr::HasBadge(Id::Beta));
    EXPECT_EQ(Record(), "1|0|0|0|0|0|0");
}

TEST_F(BadgeFixture, YearsPicturesKeepToOneToFive) {
    // Leaves only the sprites registered below, so a lookup of any other name comes back empty.
    engine::Resources::Clear();
    std::vector<engine::Sprite> years;
    for (int n = 1; n <= 5; ++n)
        years.push_back(
            engine::Resources::RegisterSprite("Sprites/badges/badge_01_" + std::to_string(n), 64, 64));
    const engine::Sprite gold = engine::Resources::RegisterSprite("Sprites/badges/badge_02", 64, 64);
    struct Case {
        int value;
        int picture;  // 0: none.
    };
    // Server cells pick pictures too: a huge or negative count must neither miss nor invent one.
    for (const Case c : {Case{-4, 0}, Case{0, 0}, Case{1, 1}, Case{3, 3}, Case{5, 5}, Case{6, 5}, Case{7, 5},
                         Case{2147483647, 5}}) {
        SCOPED_TRACE(c.value);
        // Counts above 5 use the fifth picture, and zero or less gives none.
        const engine::Sprite sprite = BadgeMgr::GetBadgeSprite(Id::Years, c.value);
        if (c.picture == 0)
            EXPECT_TRUE(sprite.IsEmpty());
        else
            EXPECT_EQ(sprite, years[static_cast<std::size_t>(c.picture - 1)]);
    }
    // The value picks a picture only for the years badge; a golden amount of 9999 must not become
    // part of the sprite's name.
    EXPECT_EQ(BadgeMgr::GetBadgeSprite(Id::GoldLegacy, 9999), gold);
    // Numbers just past either end of the badge ids give an empty sprite instead of a wrong
    // picture.
    EXPECT_TRUE(BadgeMgr::GetBadgeSprite(static_cast<Id>(6), 0).IsEmpty());
    EXPECT_TRUE(BadgeMgr::GetBadgeSprite(static_cast<Id>(-1), 0).IsEmpty());
}

TEST_F(BadgeFixture, TheProfileGetsEachBadgesPictureTextsAndDetail) {
    engine::Resources::Clear();
    const engine::Sprite fiveYears = engine::Resources::RegisterSprite("Sprites/badges/badge_01_5", 64, 64);
    const engine::Sprite gold = engine::Resources::RegisterSprite("Sprites/badges/badge_02", 64, 64);
    const engine::Sprite firstDaily = engine::Resources::RegisterSprite("Sprites/badges/badge_03", 64, 64);
    // From 15 March 2019 to 27 December 2026 is 7 whole years, the same as the stored years cell,
    // so the two sources agree.
    SetCreationDate(20190315);
    SetNowUtc(2026, 12, 27);
    StoreFirstMonthTrophy(190);
    TavrinPrefs::SetString(BadgeMgr::SP_BADGES, "1|7|1250|1|0|0|0", true);

    const BadgeMgr::BadgeData years = BadgeMgr::GetBadgeData(Id::Years);
    EXPECT_TRUE(years.HasBadge);
    EXPECT_EQ(years.BadgeSprite, fiveYears);  // Seven years show the five-year picture and the text 7.
    EXPECT_EQ(years.BadgeText, "7");
    EXPECT_EQ(years.DetailData.Title, "Years of Dedication");
    EXPECT_EQ(years.DetailData.Data, "Since Mar 2019");
    EXPECT_TRUE(years.DetailData.ShowYearValue);
    EXPECT_EQ(years.DetailData.YearValueText, "7");
    EXPECT_FALSE(years.DetailData.ShowCoinImage);

    const BadgeMgr::BadgeData golden = BadgeMgr::GetBadgeData(Id::GoldLegacy);
    // No coin balance is set in this test: the amount shown is the 1250 in the record, grouped as
    // the en-US culture does.
    EXPECT_EQ(golden.BadgeSprite, gold);
    EXPECT_EQ(golden.BadgeText, "1,250");
    EXPECT_EQ(golden.DetailData.Data, "1,250");
    EXPECT_TRUE(golden.DetailData.ShowCoinImage);
    EXPECT_EQ(golden.DetailData.Title, "Golden Legacy");

    const BadgeMgr::BadgeData daily = BadgeMgr::GetBadgeData(Id::DailyFirst);
    EXPECT_EQ(daily.BadgeSprite, firstDaily);
    // A badge without a number has no text at all, which differs from an empty one.
    EXPECT_FALSE(daily.BadgeText.has_value());
    EXPECT_EQ(daily.DetailData.Data, "Aug 2020");
    EXPECT_EQ(daily.DetailData.Description,
              "Completed during the very first Daily Challenge.\nPresent from the start.");

    const BadgeMgr::BadgeData beta = BadgeMgr::GetBadgeData(Id::Beta);
    // A badge the player lacks comes back without picture or title, so HasBadge is to be checked
    // before the rest is shown.
    EXPECT_FALSE(beta.HasBadge);
    EXPECT_TRUE(beta.BadgeSprite.IsEmpty());
    EXPECT_TRUE(beta.DetailData.Title.empty());

    EXPECT_EQ(BadgeMgr::GetTitle(static_cast<Id>(9)), "");
    EXPECT_EQ(BadgeMgr::GetLocalizedMonthYear(2023, 10), "Oct 2023");
    EXPECT_EQ(BadgeMgr::GetLocalizedMonthYear(2026, 3), "Mar 2026");
}
