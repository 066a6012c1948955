// The event history: the server's rows and the counters, the local completions against the server's copy,
// the tolerant reader of the older history text and the counter migration.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "challenges/UserEventHistory.h"
#include "core/TavrinPrefs.h"
#include "online/EventHistory.h"
#include "tests/challenges/EventTestSupport.h"

namespace {

using pexla_test::Row;
using History = UserEventHistory::HistoryMap;
using Entry = UserEventHistory::UserEventHistoryData;
using Stats = UserEventHistory::Stats;
using RowData = UserData::RowData;

struct UserEventHistoryTest : pexla_test::EventFixture {};

TEST_F(UserEventHistoryTest, TheServersRowsGiveTheCloudHistoryAndTheCounters) {
    struct Case {
        std::vector<EventHistory> rows;
        Stats stats;
        History cloud;
    };
    const std::vector<Case> cases = {
        // LOVE has 5 levels (15 stars gold, 10 silver), HALLOWEEN 16 (48 gold).
        {{{4, 2025, 15}, {4, 2026, 10}, {22, 2025, 48}},
         {2, 2, 1, 0, 73},
         {{4, {{2025, 15}, {2026, 10}}}, {22, {{2025, 48}}}}},
        // A row sent twice is stored once and counted twice.
        {{{8, 2025, 9}, {8, 2025, 9}}, {1, 0, 0, 2, 18}, {{8, {{2025, 9}}}}},
        // An id this build does not know is skipped; the rest counts. Ids of 0 or less are no rows.
        {{{35, 2026, 30}, {0, 2026, 3}, {4, 2026, 5}}, {1, 0, 0, 1, 5}, {{4, {{2026, 5}}}}},
        // Stars that earn no medal count as stars only.
        {{{4, 2026, 3}}, {1, 0, 0, 0, 3}, {{4, {{2026, 3}}}}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        UserEventHistory::SyncData(cases[i].rows);
        EXPECT_EQ(UserEventHistory::GetStats(), cases[i].stats) << i;
        EXPECT_EQ(UserEventHistory::GetUserEventHistoryMap(), cases[i].cloud) << i;
    }
    EXPECT_TRUE(reports.Contains("Event history rows of unknown event ids skipped: 35"));
    EXPECT_TRUE(reports.Contains("Invalid MedalType! id:4 st:3"));
    EXPECT_EQ(UserEventHistory::GetStats(UserEventHistory::StatIndex::STARS), 3);

    // A list with no usable row changes nothing.
    UserEventHistory::SyncData({{40, 2026, 3}});
    UserEventHistory::SyncData({});
    EXPECT_EQ(UserEventHistory::GetStats(), (Stats{1, 0, 0, 0, 3}));
}

TEST_F(UserEventHistoryTest, ALocalCompletionStaysUntilTheServerHasAsManyStars) {
    UserEventHistory::SetUserEventCompleted(4, 2026, 12);
    EXPECT_TRUE(UserEventHistory::IsEventCompleted(2026, 4));
    EXPECT_FALSE(UserEventHistory::IsEventCompleted(2025, 4));
    EXPECT_FALSE(UserEventHistory::IsEventCompleted(0, 4));
    UserData::SaveData(R"({"202604":{"Id":4},"202504":{"Id":4}})", RowData::EVENT_DATA_COMPLETED, true);

    UserEventHistory::SyncData({{4, 2026, 10}});
    EXPECT_FALSE(Row(RowData::EVENT_HISTORY_LOCAL).empty());
    EXPECT_EQ(UserEventHistory::GetUserEventHistoryMap().at(4), (std::vector<Entry>{{2026, 12}}));
    // The completed copy of that occurrence goes once the server lists its year.
    EXPECT_EQ(nlohmann::json::parse(Row(RowData::EVENT_DATA_COMPLETED)).size(), 1u);

    UserEventHistory::SyncData({{4, 2026, 12}, {4, 2025, 15}});
    EXPECT_TRUE(Row(RowData::EVENT_HISTORY_LOCAL).empty());
    // Only copies of local completions are touched.
    EXPECT_TRUE(nlohmann::json::parse(Row(RowData::EVENT_DATA_COMPLETED)).contains("202504"));
    EXPECT_EQ(UserEventHistory::GetUserEventHistoryMap().at(4), (std::vector<Entry>{{2026, 12}, {2025, 15}}));

    // A local completion the server refused leaves.
    UserEventHistory::SetUserEventCompleted(22, 2026, 20);
    UserEventHistory::SetUserEventCompleted(22, 2026, 18);  // Never lowered.
    EXPECT_EQ(UserEventHistory::GetUserEventHistoryMap().at(22), (std::vector<Entry>{{2026, 20}}));
    UserEventHistory::RemoveLocalEventCompleted(22, 2026);
    EXPECT_FALSE(UserEventHistory::GetUserEventHistoryMap().contains(22));
}

TEST_F(UserEventHistoryTest, ADamagedRowIsReportedDeletedAndReadsEmpty) {
    UserData::SaveData("{not json", RowData::EVENT_HISTORY_CLOUD, true);
    EXPECT_TRUE(UserEventHistory::GetUserEventHistoryMap().empty());
    EXPECT_TRUE(Row(RowData::EVENT_HISTORY_CLOUD).empty());
}

TEST_F(UserEventHistoryTest, TheTolerantReaderKeepsOnlyPlausibleOccurrences) {
    struct Case {
        const char* text;
        std::optional<History> expected;
    };
    const std::vector<Case> cases = {
        {R"({"4":[{"a":2025,"b":15},{"year":"2024","Stars":3.5}],"99":[]})",
         History{{4, {{2025, 15}, {2024, 4}}}}},
        // The same year twice keeps the larger stars; the first two numbers of an entry serve as a last
        // resort.
        {R"({"22":[{"Year":2025,"Stars":10},{"x":2025,"y":"30"}]})", History{{22, {{2025, 30}}}}},
        // Out of range: a year before 2023 or after this one, stars past three per level, negative stars.
        {R"({"4":[{"year":2022,"stars":3},{"year":2027,"stars":3},{"year":2026,"stars":16},{"year":2026,"stars":-1}]})",
         std::nullopt},
        {R"({"abc":[{"year":2025,"stars":3}],"0":[{"year":2025,"stars":3}],"5":{}})", std::nullopt},
        {R"({"4":[7,{"year":2025},{"note":"x"}]})", std::nullopt},
        {R"([1,2])", std::nullopt},
        {"", std::nullopt},
        {"{broken", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UserEventHistory::TryParseLegacyHistory(c.text), c.expected) << c.text;
    EXPECT_TRUE(reports.Has(reports.lines,
                            "Legacy event history parse ok. eventsSeen=2 eventsAccepted=1 "
                            "entriesSeen=2 accepted=2 rejected=0 reasons=unknown_event_id:1 "
                            "acceptedByEvent=4:2 rejectedByEvent=none"));
    EXPECT_TRUE(reports.Has(reports.lines, "reasons=invalid_year:2,invalid_stars:2"));
    EXPECT_TRUE(
        reports.Has(reports.lines, "reasons=invalid_event_key:1,unknown_event_id:1,empty_event_entries:1"));
    EXPECT_TRUE(reports.Has(reports.lines, "reasons=entry_not_object:1,entry_without_two_ints:2"));
}

TEST_F(UserEventHistoryTest, TheOldHistoryPreferencesMoveIntoEmptyRowsOnce) {
    TavrinPrefs::SetString(UserEventHistory::SP_CLOUD_HISTORY_LEGACY, R"({"4":[{"a":2025,"b":15}]})", true);
    TavrinPrefs::SetString(UserEventHistory::SP_LOCAL_HISTORY_LEGACY, R"({"8":[{"year":2026,"stars":9}]})",
                           true);
    EXPECT_TRUE(UserEventHistory::MigrateLegacyHistoryPrefsIfNeeded());
    EXPECT_EQ(UserEventHistory::GetUserEventHistoryMap(), (History{{4, {{2025, 15}}}, {8, {{2026, 9}}}}));
    EXPECT_TRUE(
        reports.Has(reports.lines, "Migrated kvx.u_UEH_001 -> UserData.EVENT_HISTORY_CLOUD (events=1)"));
    EXPECT_FALSE(TavrinPrefs::GetString(UserEventHistory::SP_CLOUD_HISTORY_LEGACY, "").empty());  // Left.
    EXPECT_FALSE(UserEventHistory::MigrateLegacyHistoryPrefsIfNeeded());  // Both rows hold a history now.
}

TEST_F(UserEventHistoryTest, TheFourFieldCountersAreRebuiltFromTheHistoryOrTakenOver) {
    struct Case {
        std::optional<std::string> stored;
        bool withHistory;
        bool migrated;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"3|1|2|40", false, true, "3|2|0|0|40"},
        {"-1|1|-2|-40", false, true, "0|0|0|0|0"},
        // LOVE 2025 with 15 stars (gold) and 2026 with 6 (bronze), EARTH 2026 with 18 (silver).
        {"3|1|2|40", true, true, "2|1|1|1|39"},
        {"1|2|3|4|5", false, false, "1|2|3|4|5"},
        {"a|b|c|d", false, false, "a|b|c|d"},
        {std::nullopt, false, false, ""},
    };
    for (const Case& c : cases) {
        UserData::DeleteData(RowData::EVENT_HISTORY_CLOUD);
        UserData::DeleteData(RowData::EVENT_HISTORY_LOCAL);
        TavrinPrefs::DeleteKey(UserEventHistory::SP_EVENT_STATS);
        if (c.stored)
            TavrinPrefs::SetString(UserEventHistory::SP_EVENT_STATS, *c.stored, true);
        if (c.withHistory) {
            UserData::SaveData(R"({"4":[{"Year":2025,"Stars":15}],"8":[{"Year":2026,"Stars":18}]})",
                               RowData::EVENT_HISTORY_CLOUD, true);
            UserEventHistory::SetUserEventCompleted(4, 2026, 6);
        }
        EXPECT_EQ(UserEventHistory::MigrateLegacyStatsFormatIfNeeded(), c.migrated) << c.stored.value_or("-");
        EXPECT_EQ(TavrinPrefs::GetString(UserEventHistory::SP_EVENT_STATS, ""), c.after)
            << c.stored.value_or("-");
    }
    EXPECT_TRUE(reports.Has(reports.lines,
                            "Legacy stats fallback without history. source=3|1|2|40 migrated=3|2|0|0|40"));
    EXPECT_TRUE(
        reports.Has(reports.lines, "Migrated legacy event stats format 4->5: 3|1|2|40 -> 2|1|1|1|39"));
}

}  // namespace
