// The start-up rewrite of the current event record's older format.
#include <gtest/gtest.h>

#include "challenges/UserEventData.h"
#include "core/TavrinPrefs.h"
#include "tests/fixtures/ReportLog.h"

namespace {

// Puts each text into the preferences, runs the migration and checks both its return value and the
// text left behind.
TEST(LegacyEventData, AnEventNameInFrontBecomesItsNumber) {
    pexla_test::ReportLog log;
    struct Case {
        const char* stored;  // nullptr: absent.
        bool rewritten;
        const char* after;
    };
    // The lookup accepts Halloween in mixed case and NEW_YEAR in capitals, even with no fields
    // behind it. A number, an empty front or an unknown name leaves the text as it was and returns
    // false.
    for (const Case& c :
         {Case{"Halloween|3|9|1200|True|False", true, "22|3|9|1200|True|False"}, Case{"NEW_YEAR", true, "28"},
          Case{"22|3|9|1200|True|False", false, "22|3|9|1200|True|False"}, Case{"|3", false, "|3"},
          Case{"Carnival|1", false, "Carnival|1"}, Case{nullptr, false, ""}}) {
        SCOPED_TRACE(c.stored ? c.stored : "<absent>");
        TavrinPrefs::DeleteKey(UserEventData::SP_EVENT_DATA);
        if (c.stored)
            TavrinPrefs::SetString(UserEventData::SP_EVENT_DATA, c.stored, true);
        EXPECT_EQ(UserEventData::MigrateLegacyCurrentEventDataFormatIfNeeded(), c.rewritten);
        EXPECT_EQ(TavrinPrefs::GetString(UserEventData::SP_EVENT_DATA, ""), c.after);
    }
    EXPECT_TRUE(pexla_test::ReportLog::Has(log.lines, "unknown EventId token: 'Carnival'"));
}

}  // namespace
