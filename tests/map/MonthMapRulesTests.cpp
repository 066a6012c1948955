// The month map's rules that stand without a scene: the day's difficulty digit, the short dates of the
// overwrite dialog and the month's template.
#include <gtest/gtest.h>

#include <string>

#include "map/MapDCController.h"
#include "map/MapDCOverwriteLevelPanel.h"
#include "map/MapLevelsDCScene.h"
#include "tests/fixtures/ReportLog.h"

// Calls the rules as static functions on small tables of cases, with no scene or app. The rules
// share a pattern of falling back on bad data: an odd difficulty becomes 0, an unreadable date or
// unknown language gives the raw text, and a month with no picture takes another month's template.
// The first test and the last also read the captured log, since their fallbacks are reported.
TEST(MonthMapRules, TheDaysDifficultyIsADigitFromZeroToFiveAndAnythingElseIsReportedAsZero) {
    pexla_test::ReportLog log;
    // The day indexes the text directly and the x fills place 0: day 6 reads 5, day 7 reads 9 and
    // is out of range, day 8 reads a letter, and days 9 and 40 lie past the end.
    const std::string difficulties = "x0123459a";
    const struct {
        int day;
        int value;
        bool reported;
    } cases[] = {{1, 0, false}, {2, 1, false}, {6, 5, false}, {7, 0, true},
                 {8, 0, true},  {9, 0, true},  {40, 0, true}};
    for (const auto& c : cases) {
        // Emptied so that a report from the case before is not counted for this one.
        log.errors.clear();
        EXPECT_EQ(MapDCController::DifficultyValueOf(difficulties, c.day), c.value) << c.day;
        EXPECT_EQ(!log.errors.empty(), c.reported) << c.day;
    }
}

TEST(MonthMapRules, ShortDatesFollowTheLanguageAndFallBackToTheRawText) {
    const struct {
        const char* date;
        const char* language;
        const char* shown;
    } cases[] = {
        {"20261205", "EN", "12/5/2026"},
        {"20261205", "en", "12/5/2026"},
        {"20261205", "ES", "05/12/2026"},
        {"20260101", "es", "01/01/2026"},
        {"20261205", "ZH_TW", "20261205"},
        {"20261205", "", "20261205"},
        {"0", "EN", "0"},
        {"2026120x", "EN", "2026120x"},
        {"20261305", "EN", "20261305"},
        {"-1", "ES", "-1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapDCOverwriteLevelPanel::FormatDate(c.date, c.language), c.shown)
            << c.date << " " << c.language;
}

TEST(MonthMapRules, AMonthWithoutItsPictureUsesJanuarysTemplate) {
    pexla_test::ReportLog log;
    EXPECT_EQ(MapLevelsDCScene::GetMonthTemplateIndex(7), 0);
    EXPECT_TRUE(
        pexla_test::ReportLog::Has(log.lines, "DC map file for month 07 not found. Using MapDC01 fallback."));
    EXPECT_EQ(MapLevelsDCScene::MonthTitle(3, 2024, false), "Mar\n2024");
    EXPECT_EQ(MapLevelsDCScene::MonthTitle(3, 2024, true), "Mar");
}
