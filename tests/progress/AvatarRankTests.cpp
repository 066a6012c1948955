// Avatars and ranks: the Tavrin avatar's season letters, picture fallbacks, locks and unlock texts; rank
// names, indices, codes, titles, pictures and ranges at every threshold; the rank-shown mark.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "challenges/EventMgr.h"
#include "challenges/UserDCMgr.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/UserData.h"
#include "engine/ui/Resources.h"
#include "platform/CivilTime.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/PreferenceBackend.h"
#include "progress/Avatar.h"
#include "progress/Rank.h"
#include "progress/RankMonitor.h"
#include "progress/UserMgr.h"
#include "tests/fixtures/ReportLog.h"

namespace {

using AvatarId = Avatar::ID;
using EventId = EventMgr::EventId;
using Status = EventMgr::EventStatusType;
using pexla_test::ReportLog;

// Checks avatars and ranks through their static look-ups, mostly with tables of cases that are
// walked row by row. What the look-ups depend on is set up first: the server time and running
// event for the season's letter, registered sprites for pictures, saved event history and trophies
// for locks, and the highest open level for the rank mark. Times are built in UTC down to the
// millisecond, so that a case can sit right on either side of a boundary.
std::int64_t Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0) {
    return platform::CivilTime{year, month, day, hour, minute, second, ms}.ToUnixMs();
}

}  // namespace

TEST(Avatars, TheTavrinAvatarTakesTheLetterOfItsSeason) {
    struct Case {
        const char* name;
        std::int64_t serverTime;  // 0: none, the device's clock counts.
        EventId event;
        Status status;
        const char* path;
    };
    // The December letter starts with the first moment of 8 December and ends with the year. An
    // active event that has a letter of its own wins over it, an upcoming one does not. OCEAN has
    // no letter, so on 9 December the x stays.
    const std::vector<Case> cases = {
        {"8 December, no event active", Utc(2026, 12, 8), EventId::NONE, Status::FINISHED, "avatar12x"},
        {"just before 8 December", Utc(2026, 12, 7, 23, 59, 59, 999), EventId::NONE, Status::FINISHED,
         "avatar12"},
        {"last moment of the year", Utc(2026, 12, 31, 23, 59, 59, 999), EventId::NONE, Status::FINISHED,
         "avatar12x"},
        {"new year", Utc(2027, 1, 1), EventId::NONE, Status::FINISHED, "avatar12"},
        {"Halloween active wins over December", Utc(2026, 12, 8), EventId::HALLOWEEN, Status::ACTIVE,
         "avatar12h"},
        {"Halloween not yet active", Utc(2026, 12, 8), EventId::HALLOWEEN, Status::UPCOMING, "avatar12x"},
        {"lunar new year", Utc(2026, 2, 20), EventId::LUNAR_NEW_YEAR, Status::ACTIVE, "avatar12l"},
        {"summer", Utc(2026, 7, 1), EventId::SUMMER, Status::ACTIVE, "avatar12s"},
        {"fairy tales", Utc(2026, 9, 1), EventId::FAIRY_TALES, Status::ACTIVE, "avatar12f"},
        {"another event", Utc(2026, 12, 9), EventId::OCEAN, Status::ACTIVE, "avatar12x"},
        {"no server time: the device's 27 December", 0, EventId::NONE, Status::FINISHED, "avatar12x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the value in memory and the stored one are cleared, or the last case, which has no
        // server time, would still see the time of the case before it.
        Tavrin::serverTime = 0;
        TavrinPrefs::DeleteKey(Tavrin::SP_SERVER_TIME);
        if (c.serverTime > 0) {
            Tavrin::SetServerTime(c.serverTime);
            ASSERT_NE(EventMgr::Instance(), nullptr);
            // Set after the server time, so that the event under test is the one in the table. The
            // case without a server time leaves the event alone.
            EventMgr::Instance()->id = c.event;
            EventMgr::Instance()->status = c.status;
        }
        EXPECT_EQ(Avatar::GetAvatarResourcePath(static_cast<int>(AvatarId::Tavrin)),
                  std::string("Sprites/avatar/") + c.path);
    }
    // Only the Tavrin avatar changes with the season.
    EXPECT_EQ(Avatar::GetAvatarResourcePath(static_cast<int>(AvatarId::Halloween)),
              "Sprites/avatar/avatar13");
}

// Only pictures 0, 3 and 13 are registered after the clear, so each other id has to end at picture
// 0. The ids tried include the first one past the end, a negative one and the largest int.
TEST(Avatars, AnIdOutsideTheAvatarsOrWithoutAPictureDrawsDefault) {
    ReportLog log;
    engine::Resources::Clear();
    const engine::Sprite fallback = engine::Resources::RegisterSprite("Sprites/avatar/avatar00", 64, 64);
    const engine::Sprite koi = engine::Resources::RegisterSprite("Sprites/avatar/avatar03", 64, 64);
    const engine::Sprite halloween = engine::Resources::RegisterSprite("Sprites/avatar/avatar13", 64, 64);
    struct Case {
        int id;
        engine::Sprite expected;
    };
    for (const Case& c : {Case{3, koi}, Case{13, halloween}, Case{14, fallback}, Case{-1, fallback},
                          Case{2147483647, fallback}, Case{0, fallback}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Avatar::GetSprite(c.id), c.expected);
    }
    EXPECT_EQ(Avatar::GetAvatarResourcePath(14), "Sprites/avatar/avatar00");
    // Id 7 is a valid avatar whose picture is not registered. It gets the default picture too, and
    // the path that was tried is logged.
    EXPECT_EQ(Avatar::GetSprite(AvatarId::Zellor), fallback);  // No picture for 7.
    EXPECT_TRUE(ReportLog::Has(log.lines,
                               "[Avatar] No se encontró sprite en Sprites/avatar/avatar07, usando Default"));
    // There are 14 avatars, so 13 is the last valid id.
    EXPECT_FALSE(Avatar::IsValid(14));
    EXPECT_TRUE(Avatar::IsValid(13));
}

// Walks the same table twice: first with nothing earned, when the lockable ones must be locked,
// then with events and a trophy saved, when none may be.
TEST(Avatars, SixAvatarsAreLockedUntilTheirEventOrATrophy) {
    struct Case {
        AvatarId id;
        EventId event;  // NONE: never locked, or the trophy for Quennet.
    };
    const std::vector<Case> cases = {
        {AvatarId::Default, EventId::NONE},    {AvatarId::Cat, EventId::NONE},
        {AvatarId::Dog, EventId::NONE},        {AvatarId::Koi, EventId::NONE},
        {AvatarId::CherryTree, EventId::NONE}, {AvatarId::Mandala, EventId::NONE},
        {AvatarId::Robot, EventId::FUTURE},    {AvatarId::Zellor, EventId::NONE},
        {AvatarId::Moon, EventId::NONE},       {AvatarId::Medieval, EventId::MEDIEVAL},
        {AvatarId::Dragon, EventId::DRAGON},   {AvatarId::Quennet, EventId::NONE},
        {AvatarId::Tavrin, EventId::BIRTHDAY}, {AvatarId::Halloween, EventId::HALLOWEEN},
    };
    // Makes an avatar added later fail here until it gets a row of its own.
    ASSERT_EQ(cases.size(), static_cast<std::size_t>(Avatar::COUNT));
    for (const Case& c : cases) {
        SCOPED_TRACE(Avatar::GetName(c.id));
        // Quennet has no unlock event, so the NONE in its row does not mean free; it has to be
        // named apart.
        const bool lockable = c.event != EventId::NONE || c.id == AvatarId::Quennet;
        EXPECT_EQ(Avatar::IsLocked(c.id), lockable);
        EXPECT_EQ(Avatar::GetUnlockEvent(c.id), c.event);
        if (c.event != EventId::NONE) {
            // The look-up must also work backwards, from the event to the avatar it unlocks.
            EXPECT_EQ(Avatar::GetAvatarUnlocked(c.event), c.id);
            EXPECT_EQ(Avatar::GetUnlockRequirement(c.id),
                      platform::Format("Complete {0} event to unlock",
                                       EventMgr::GetName(static_cast<int>(c.event))));
        } else if (c.id == AvatarId::Quennet) {
            EXPECT_EQ(Avatar::GetUnlockRequirement(c.id), "Get a Daily Challenge trophy to unlock");
        } else {
            EXPECT_EQ(Avatar::GetUnlockRequirement(c.id), "Unlock requirement not defined");
        }
    }
    // An event that unlocks no avatar gives Default, and so does no event.
    EXPECT_EQ(Avatar::GetAvatarUnlocked(EventId::AUTUMN), AvatarId::Default);
    EXPECT_EQ(Avatar::GetAvatarUnlocked(EventId::NONE), AvatarId::Default);

    // Any year of the event counts; the trophy count unlocks Quennet.
    UserData::SaveData(R"({"19":[{"Year":2025,"Stars":30}],"10":[{"Year":2024,"Stars":60}],)"
                       R"("11":[{"Year":2023,"Stars":60}],"24":[{"Year":2026,"Stars":10}]})",
                       UserData::RowData::EVENT_HISTORY_CLOUD, true);
    // Four of the five events are in the cloud history and the fifth is only in this local one, so
    // the lock has to look at both.
    UserData::SaveData(R"({"22":[{"Year":2026,"Stars":12}]})", UserData::RowData::EVENT_HISTORY_LOCAL, true);
    TavrinPrefs::SetInt(UserDCMgr::SP_DC_TROPHIES_COUNT, 1, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(Avatar::GetName(c.id));
        EXPECT_FALSE(Avatar::IsLocked(c.id));
    }
}

// Rows sit at the first and last level count of a range where an error by one would show: 9 is
// still Rookie and 10 is Amateur, 249 is still Expert and 250 is Elite.
TEST(Ranks, NamesCodesTitlesAndRangesAtEveryThreshold) {
    using N = Rank::Name;
    struct Case {
        int levels;
        N rank;
        int index;
        int code;
        const char* title;
        int from, to;
    };
    // The code is the index times 1000 plus a step within the rank, which is 1 except for Legend.
    // There each further 1000 levels add one: 2500 gives 9002 and "Legend II", 9999 gives 9009 and
    // "Legend IX". Level counts of 0 or below and those from 10000 up share the range 1000 to
    // 10000, while exactly 1 gives 1 to 1.
    const std::vector<Case> cases = {
        {-5, N::Unranked, 0, 1, "Unranked", 1000, 10000},
        {0, N::Unranked, 0, 1, "Unranked", 1000, 10000},
        {1, N::Unranked, 0, 1, "Unranked", 1, 1},
        {2, N::Rookie, 1, 1001, "Rookie", 2, 9},
        {9, N::Rookie, 1, 1001, "Rookie", 2, 9},
        {10, N::Amateur, 2, 2001, "Amateur", 10, 34},
        {34, N::Amateur, 2, 2001, "Amateur", 10, 34},
        {35, N::Skilled, 3, 3001, "Skilled", 35, 74},
        {75, N::Challenger, 4, 4001, "Challenger", 75, 139},
        {140, N::Expert, 5, 5001, "Expert", 140, 249},
        {150, N::Expert, 5, 5001, "Expert", 140, 249},
        {249, N::Expert, 5, 5001, "Expert", 140, 249},
        {250, N::Elite, 6, 6001, "Elite", 250, 399},
        {400, N::Master, 7, 7001, "Master", 400, 699},
        {700, N::Grandmaster, 8, 8001, "Grandmaster", 700, 999},
        {999, N::Grandmaster, 8, 8001, "Grandmaster", 700, 999},
        {1000, N::Legend, 9, 9001, "Legend", 1000, 1999},
        {1999, N::Legend, 9, 9001, "Legend", 1000, 1999},
        {2000, N::Legend, 9, 9002, "Legend II", 2000, 2999},
        {2500, N::Legend, 9, 9002, "Legend II", 2000, 2999},
        {5000, N::Legend, 9, 9005, "Legend V", 5000, 5999},
        {9999, N::Legend, 9, 9009, "Legend IX", 9000, 9999},
        {10000, N::Mythic, 10, 10001, "Mythic", 1000, 10000},
        {12000, N::Mythic, 10, 10001, "Mythic", 1000, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        EXPECT_EQ(Rank::GetRankByLevel(c.levels), c.rank);
        EXPECT_EQ(Rank::GetRankIndex(c.rank), c.index);
        EXPECT_EQ(Rank::GetExtendedRankCode(c.levels), c.code);
        EXPECT_EQ(Rank::GetRankTitle(c.levels), c.title);
        EXPECT_EQ(Rank::GetRankRange(c.levels), (std::array<int, 2>{c.from, c.to}));
    }
    // A number that is no rank falls back to index 0 and the name of Unranked.
    EXPECT_EQ(Rank::GetRankIndex(static_cast<N>(3)), 0);  // No rank holds from 3 levels.
    EXPECT_EQ(Rank::GetRankName(static_cast<N>(3)), "Unranked");
}

TEST(Ranks, PicturesByIndexAndNoneForUnranked) {
    ReportLog log;
    engine::Resources::Clear();
    const engine::Sprite expert = engine::Resources::RegisterSprite("Sprites/ranks/rank_05", 64, 64);
    EXPECT_TRUE(Rank::GetRankSprite(Rank::Name::Unranked).IsEmpty());
    EXPECT_EQ(Rank::GetRankSprite(Rank::Name::Expert), expert);
    EXPECT_TRUE(
        ReportLog::Has(log.lines, "GetRankSprite: rank=Expert, path=Sprites/ranks/rank_05, found=True"));
    EXPECT_TRUE(Rank::GetRankSprite(Rank::Name::Mythic).IsEmpty());
    EXPECT_TRUE(ReportLog::Has(log.lines, "Rank sprite not found at path: Sprites/ranks/rank_10"));
}

// The mark holds the extended rank code and may only rise. 140 completed levels give 5001. Going
// down to 10 completed would give 2001, which is lower, so 5001 stays and a rank already shown is
// not offered again.
TEST(Ranks, AMergedRankCountsAsShownAndTheResetForgetsIt) {
    ReportLog log;
    TavrinPrefs::SetInt(UserMgr::SP_MAX_LEVEL_UNLOCKED, 141, true);  // 140 completed: Expert.
    RankMonitor::SyncRankShown();
    EXPECT_EQ(TavrinPrefs::GetInt(RankMonitor::SP_LAST_RANK_SHOWN, 0), 5001);
    EXPECT_TRUE(ReportLog::Has(log.lines, "Sincronizado rango mostrado hasta 5001 (nivel 140)."));
    TavrinPrefs::SetInt(UserMgr::SP_MAX_LEVEL_UNLOCKED, 11, true);  // Lower: the mark stays.
    RankMonitor::SyncRankShown();
    EXPECT_EQ(TavrinPrefs::GetInt(RankMonitor::SP_LAST_RANK_SHOWN, 0), 5001);
    RankMonitor::Reset();
    // Asks the backend for the key itself, because reading with a default of 0 could not tell a
    // deleted mark from a stored 0.
    EXPECT_FALSE(platform::PreferenceBackend::Instance().HasKey(RankMonitor::SP_LAST_RANK_SHOWN));
}
