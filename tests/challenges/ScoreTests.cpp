// The level score formula shared by every mode.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "challenges/EventCompetitiveIntegrityMgr.h"
#include "core/TavrinPrefs.h"
#include "platform/PreferenceBackend.h"

namespace {

using Difficulty = DifficultyMgr::Difficulty;
using Integrity = EventCompetitiveIntegrityMgr;

TEST(ScoreFormula, DifficultyScoreIs1200PerStepAnd600Otherwise) {
    const std::pair<int, int> cases[] = {{0, 600}, {1, 1200}, {2, 2400}, {5, 6000}, {6, 600}, {-1, 600}};
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(Integrity::GetDifficultyScore(static_cast<Difficulty>(value)), expected) << value;
    }
}

TEST(ScoreFormula, TimeScoreIsFullUpToAMinuteThenDecays) {
    EXPECT_EQ(Integrity::CalculateTimeScoreForSeconds(2400, 30.0f), 3696);
    EXPECT_EQ(Integrity::CalculateTimeScoreForSeconds(2400, 60.0f), 3696);
    EXPECT_EQ(Integrity::CalculateTimeScoreForSeconds(2400, 0.0f), 3696);
    // One time constant (0.15 x 600 = 90 s) after the first minute: 924 / e = 339.92.
    EXPECT_EQ(Integrity::CalculateTimeScoreForSeconds(600, 150.0f), 340);
    EXPECT_EQ(Integrity::CalculateTimeScoreForSeconds(0, 10.0f), 0);
    EXPECT_EQ(Integrity::CalculateTimeScoreForSeconds(-5, 10.0f), 0);
    // So long that the score underflows to 0 rather than going negative.
    EXPECT_EQ(Integrity::CalculateTimeScoreForSeconds(600, 1.0e7f), 0);
}

TEST(ScoreFormula, MaximumPerLevelIsTwiceTheBasePlusTheFullTimeScore) {
    const std::pair<Difficulty, int> cases[] = {{Difficulty::VERY_EASY, 2124},  {Difficulty::EASY, 4248},
                                                {Difficulty::NORMAL, 8496},     {Difficulty::HARD, 12744},
                                                {Difficulty::VERY_HARD, 16992}, {Difficulty::MASTER, 21240}};
    for (const auto& [difficulty, expected] : cases) {
        EXPECT_EQ(Integrity::GetMaxScorePerLevelNoBooster(difficulty), expected)
            << static_cast<int>(difficulty);
    }
}

TEST(ScoreFormula, LevelScoreTakesLivesAndTimeAndIsCapped) {
    Integrity::LevelValidationSnapshot snapshot;
    snapshot.difficulty = static_cast<int>(Difficulty::NORMAL);
    snapshot.activeSeconds = 60;
    snapshot.finalLives = 3;
    EXPECT_EQ(Integrity::CalculateCompetitiveScore(&snapshot), 8496);
    snapshot.finalLives = 2;
    EXPECT_EQ(Integrity::CalculateCompetitiveScore(&snapshot), 2400 - 800 + 3696);
    snapshot.finalLives = 0;
    EXPECT_EQ(Integrity::CalculateCompetitiveScore(&snapshot), 3696);
    snapshot.finalLives = 7;  // Clamped to 3.
    EXPECT_EQ(Integrity::CalculateCompetitiveScore(&snapshot), 8496);
    snapshot.finalLives = 3;
    snapshot.boosterPct = 0.5f;
    EXPECT_EQ(Integrity::CalculateCompetitiveScore(&snapshot), 8496 + 4248);
    EXPECT_EQ(Integrity::CalculateCompetitiveScore(nullptr), 0);
}

// Scores that do not fit an int give 0 (the time score) or stop at the largest int (the sum), never a
// wrapped or undefined value.
TEST(ScoreFormula, ValuesBeyondAnIntNeverWrap) {
    // 1394470016 x 1.54 is 2^31 in single precision: one past INT_MAX.
    EXPECT_EQ(Integrity::CalculateTimeScoreForSeconds(1394470016, 60.0f), 0);
    EXPECT_EQ(Integrity::CalculateTimeScoreForSeconds(1394469888, 60.0f), 2147483520);
    EXPECT_EQ(Integrity::CalculateTimeScoreForSeconds(600, std::numeric_limits<float>::quiet_NaN()), 0);

    Integrity::LevelValidationSnapshot snapshot;
    snapshot.difficulty = static_cast<int>(Difficulty::NORMAL);
    snapshot.activeSeconds = 60;
    snapshot.finalLives = 3;
    const std::pair<float, int> boosters[] = {
        {252764.0f, INT_MAX},  // A bonus of 2147482880 that fits, but not with the score added.
        {1.0e30f, 8496},       // A bonus that does not fit adds nothing.
        {std::numeric_limits<float>::infinity(), 8496},
        {std::numeric_limits<float>::quiet_NaN(), 8496},
        {-2.0f, 8496},
    };
    for (const auto& [booster, expected] : boosters) {
        snapshot.boosterPct = booster;
        EXPECT_EQ(Integrity::CalculateCompetitiveScore(&snapshot), expected) << booster;
    }
}

TEST(ScoreTracking, CancelDeletesTheStoredSnapshot) {
    TavrinPrefs::SetString(Integrity::SP_TRACKING_SNAPSHOT, "{}", true);
    Integrity::CancelCurrentLevelTracking();
    EXPECT_FALSE(platform::PreferenceBackend::Instance().HasKey(Integrity::SP_TRACKING_SNAPSHOT));
    EXPECT_FALSE(Integrity::HasCurrentLevelSnapshot());
    EXPECT_EQ(Integrity::GetCurrentCellFillSource(), Integrity::CellFillSource::Manual);
}

}  // namespace
